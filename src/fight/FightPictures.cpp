/*
 * Turns a picture's name into lettering by way of one table of kinds, keys, numbers and styles. A
 * name is resolved by comparing it with the names the table can produce, which yields a table row
 * and a language. The row gives the style and the localisation key, the language picks the text,
 * and the backend keeps the finished texture under the same name.
 */
#include "fight/FightPictures.h"

#include "platform/base/Log.h"
#include "platform/render/Lettering.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextRenderer.h"

#include <optional>

namespace kav {

namespace {

using Language = Localization::Language;

constexpr Language LANGUAGES[] = {Language::English, Language::Turkish};

struct Picture {
    const char* kind;
    const char* key;
    /// The round number put into the key's text ({0}); empty for none.
    const char* number;
    LetteringStyle style;
};

LetteringStyle Style(float size, Color top, Color bottom, Color outline, float outlineWidth) {
    LetteringStyle s;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outlineColor = outline;
    s.outline = outlineWidth;
    // The shadow grows with the lettering: size 150 gives an offset of (6, −8.25).
    s.shadowOffset = {size * 0.04f, -size * 0.055f};
    return s;
}

// Round calls cool and clear, the fight call hot, time-out amber, the
// knock-out blood red: each readable at a glance over any arena.
const std::vector<Picture>& Pictures() {
    // Built once and never changed, so pointers to its rows stay valid. Keep rows with the same
    // key next to each other, because Keys() relies on it.
    static const std::vector<Picture> pictures = {
        {FightPictures::ROUND1, "AnnounceRound", "1",
         Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::ROUND2, "AnnounceRound", "2",
         Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::ROUND3, "AnnounceRound", "3",
         Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::FINAL_ROUND, "AnnounceFinalRound", "",
         Style(150, Color::Bytes(255, 250, 200), Color::Bytes(255, 170, 30), Color::Bytes(90, 30, 0), 11)},
        {FightPictures::FIGHT, "AnnounceFight", "",
         Style(210, Color::Bytes(255, 248, 140), Color::Bytes(255, 110, 20), Color::Bytes(110, 10, 0), 14)},
        {FightPictures::TIME_OUT, "AnnounceTimeOut", "",
         Style(150, Color::Bytes(255, 240, 190), Color::Bytes(255, 160, 60), Color::Bytes(70, 30, 10), 11)},
        {FightPictures::KO, "AnnounceKO", "",
         Style(240, Color::Bytes(255, 120, 100), Color::Bytes(190, 0, 10), Color::Bytes(30, 0, 0), 16)},
    };
    return pictures;
}

// Every language except Turkish gets "en", so a further language needs its own code here or its
// names would coincide with the English ones.
const char* CodeOf(Language language) { return language == Language::Turkish ? "tr" : "en"; }

struct Found {
    const Picture* picture;
    Language language;
};

// Names are rebuilt and compared rather than parsed, so a name is accepted only if Name() would
// produce it exactly. With 7 kinds and 2 languages that is at most 14 comparisons.
std::optional<Found> FindPicture(const std::string& name) {
    for (Language language : LANGUAGES)
        for (const Picture& p : Pictures())
            if (name == FightPictures::Name(p.kind, language)) return Found{&p, language};
    return std::nullopt;
}

}  // namespace

std::string FightPictures::Name(const char* kind, Localization::Language language) {
    return std::string("fight/") + CodeOf(language) + "/" + kind;
}

std::vector<std::string> FightPictures::Names() {
    std::vector<std::string> out;
    for (Language language : LANGUAGES)
        for (const Picture& p : Pictures()) out.push_back(Name(p.kind, language));
    return out;
}

std::vector<std::string> FightPictures::Keys() {
    std::vector<std::string> out;
    // Comparing with the last key alone is enough to drop repeats while equal keys are adjacent:
    // the three round rows give one key, and the seven rows give five.
    for (const Picture& p : Pictures())
        if (out.empty() || out.back() != p.key) out.emplace_back(p.key);
    return out;
}

std::string FightPictures::Words(const std::string& name) {
    const std::optional<Found> found = FindPicture(name);
    if (!found) return {};
    // The text follows the language in the name, not the one currently selected: "fight/tr/round2"
    // formats the Turkish "AnnounceRound" with "2". Rows without a number pass an empty string.
    return Localization::Format(Localization::GetIn(found->picture->key, found->language), {found->picture->number});
}

RgbaImage FightPictures::Make(const std::string& name) {
    const std::optional<Found> found = FindPicture(name);
    if (!found) return {};
    TextRenderer text;
    return Lettering::Render(text, Words(name), found->picture->style);
}

Texture FightPictures::Get(RenderBackend& backend, const std::string& name) {
    // Checked before the backend is asked, so an unknown name is never cached as an empty picture.
    if (!FindPicture(name)) {
        Log::Error("No fight picture named {}", name);
        return {};
    }
    // The lambda holds `name` by reference, so it must run before the caller's string goes away.
    return backend.GetOrCreateTexture(name, [&name] { return Make(name); });
}

}  // namespace kav
