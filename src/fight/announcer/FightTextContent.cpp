/*
 * Fills a FightTextController with picture names and voices, and lists the localisation keys the
 * fight needs. Apply sets the pictures first, then reads voices.json and passes its text to
 * ApplyVoices, which checks the outer shape before it writes to the controller. PAIR_LISTS drives
 * both ApplyVoices and TextKeys, so the lists that are loaded and the lists whose keys are
 * reported stay the same. Pair texts are looked up once and stored as plain strings, so a language
 * change does not alter them until the voices are applied again.
 */
#include "fight/announcer/FightTextContent.h"

#include "core/Localization.h"
#include "fight/FightPictures.h"
#include "fight/InGameComboManager.h"
#include "fight/announcer/FightTextController.h"
#include "fight/hud/FightHud.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RgbaImage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kav::FightTextContent {

namespace {

using json = nlohmann::json;
using Language = Localization::Language;

/// The lists of text-and-voice pairs and the language of their texts.
struct PairList {
    const char* field;
    // A pointer to member, so one loop can fill a different vector of whichever controller it is
    // given.
    std::vector<TextVoicePair> FightTextController::*list;
    Language language;
};

// The order inside the two super power lists of the file matters: ShowSuperPowerText indexes them
// by race number.
constexpr PairList PAIR_LISTS[] = {
    {"ComboTextPairList", &FightTextController::ComboTextPairList, Language::English},
    {"ComboTextPairListBad", &FightTextController::ComboTextPairListBad, Language::English},
    {"ComboTextPairListTR", &FightTextController::ComboTextPairListTR, Language::Turkish},
    {"SuperPowerSoundsEnglish", &FightTextController::SuperPowerSoundsEnglish, Language::English},
    {"SuperPowerSoundsTurkish", &FightTextController::SuperPowerSoundsTurkish, Language::Turkish},
};

// An absent or non-string entry leaves `out` as it was; an empty string is stored, and PlayVoice
// then plays nothing.
void ReadClip(const json& fields, const char* name, std::string& out) {
    auto it = fields.find(name);
    if (it != fields.end() && it->is_string()) out = it->get<std::string>();
}

void ReadClips(const json& fields, const char* name, std::vector<std::string>& out) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array()) return;
    // Cleared only once the entry is known to be an array, so a missing list keeps its old clips
    // while an empty array removes them.
    out.clear();
    for (const json& e : *it)
        if (e.is_string()) out.push_back(e.get<std::string>());
}

std::string KeyOf(const json& pair) {
    auto k = pair.find("key");
    return k != pair.end() && k->is_string() ? k->get<std::string>() : std::string();
}

void ReadPairs(const json& fields, const PairList& p, FightTextController& c, const std::string& source) {
    auto it = fields.find(p.field);
    if (it == fields.end() || !it->is_array()) return;
    std::vector<TextVoicePair>& out = c.*p.list;
    out.clear();
    for (const json& e : *it) {
        if (!e.is_object()) continue;
        TextVoicePair pair;
        const std::string key = KeyOf(e);
        if (key.empty()) Log::Warn("{}: a pair of {} has no \"key\"; its voice plays without a text", source, p.field);
        else pair.Text = Localization::GetIn(key, p.language);
        // A pair without a key or a sound is still appended, so the pairs after it keep their
        // positions.
        if (auto s = e.find("sound"); s != e.end() && s->is_string()) pair.Sound = s->get<std::string>();
        out.push_back(std::move(pair));
    }
}

// A content file is small; anything nested deeper than a few levels is not ours.
json ParseVoices(std::string_view text) {
    // The callback drops the too-deep elements without failing the parse. The final false turns a
    // syntax error into a discarded value instead of an exception; such a value is not an object,
    // so both callers turn it away.
    return json::parse(text, [](int depth, json::parse_event_t, json&) { return depth <= 8; }, false);
}

std::string VoicesPath() { return (std::filesystem::path(Audio::SoundsFolder()) / "voices.json").string(); }

/// The voices file's text; false (logged) when it cannot be read.
bool ReadVoicesFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) {
        Log::Error("No announcer voices at {}; the announcer stays silent", path);
        return false;
    }
    std::stringstream buffer;
    // An empty file still counts as read here; its empty text is then rejected by the parser's
    // callers.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

// Both shape checks come before the first write. Past them the result is true even when single
// entries are missing or of the wrong type, as those are skipped one by one.
bool ApplyVoices(FightTextController& c, std::string_view text, const std::string& source) {
    json doc = ParseVoices(text);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("{} is not a voices file; the announcer stays silent", source);
        return false;
    }
    auto fields = doc.find("fields");
    if (fields == doc.end() || !fields->is_object()) {
        Log::Error("{} has no \"fields\"; the announcer stays silent", source);
        return false;
    }
    const json& f = *fields;
    ReadClip(f, "SoundRound1", c.SoundRound1);
    ReadClip(f, "SoundRound1TR", c.SoundRound1TR);
    ReadClip(f, "SoundRound2", c.SoundRound2);
    ReadClip(f, "SoundRound2TR", c.SoundRound2TR);
    ReadClip(f, "SoundRoundFinal", c.SoundRoundFinal);
    ReadClip(f, "SoundRoundFinalTR", c.SoundRoundFinalTR);
    ReadClip(f, "SoundFight", c.SoundFight);
    ReadClip(f, "SoundFightTR", c.SoundFightTR);
    ReadClip(f, "SoundTimeout", c.SoundTimeout);
    ReadClip(f, "SoundTimeoutTR", c.SoundTimeoutTR);
    ReadClip(f, "SoundKO", c.SoundKO);
    ReadClip(f, "SoundKOTR", c.SoundKOTR);
    ReadClip(f, "SoundPerfect", c.SoundPerfect);
    ReadClip(f, "SoundPerfectTR", c.SoundPerfectTR);
    ReadClip(f, "FirstCrackEN", c.FirstCrackEN);
    ReadClip(f, "FirstCrackTR", c.FirstCrackTR);
    ReadClips(f, "HeadBlock", c.HeadBlock);
    ReadClips(f, "HeadBlockTR", c.HeadBlockTR);
    for (const PairList& p : PAIR_LISTS) ReadPairs(f, p, c, source);
    return true;
}

void Apply(FightTextController& c) {
    const Language language = Localization::CurrentLanguage();
    c.Round1Texture = FightPictures::Name(ROUND1_PICTURE, language);
    c.Round2Texture = FightPictures::Name(ROUND2_PICTURE, language);
    c.FinalRoundTexture = FightPictures::Name(FINAL_ROUND_PICTURE, language);
    c.TimeOutTexture = FightPictures::Name(TIME_OUT_PICTURE, language);
    c.KoTexture = FightPictures::Name(KO_PICTURE, language);
    // The quad's picture lives in its own material, not in a name field of the controller, so it
    // is set here directly.
    if (GameObject* quad = c.StaticFightQuad.get())
        if (auto* renderer = quad->GetComponent<MeshRenderer>())
            renderer->material().mainTexture = FightPictures::Name(FIGHT_PICTURE, language);
    // ShowHitText needs strictly more than this: a hit of 2 shows no text, one of 2.5 may.
    c.MinDamageToShowText = 2;
    const std::string path = VoicesPath();
    std::string text;
    if (ReadVoicesFile(path, text)) ApplyVoices(c, text, path);
}

// The maker runs later than this loop, so it captures its own copy of the name.
void RegisterPictures() {
    // Painted once, the first time a picture is shown.
    for (const std::string& name : FightPictures::Names())
        Resources::Register<RgbaImage>(name, [name] { return std::make_shared<RgbaImage>(FightPictures::Make(name)); });
}

// When the voices file cannot be used, the keys gathered up to that point are still returned.
std::vector<std::string> TextKeys() {
    std::vector<std::string> keys = {FightTextController::HEAD_BLOCK_KEY, FightTextController::FIRST_CRACK_KEY,
                                     FightTextController::PERFECT_KEY, InGameComboManager::COMBO_KEY,
                                     FightHud::SUPER_BUTTON_KEY};
    for (const std::string& key : FightPictures::Keys()) keys.push_back(key);
    const std::string path = VoicesPath();
    std::string text;
    if (!ReadVoicesFile(path, text)) return keys;
    const json doc = ParseVoices(text);
    // `doc` is const, and operator[] on a const object requires the key to exist, so contains must
    // be tested first.
    if (!doc.is_object() || !doc.contains("fields") || !doc["fields"].is_object()) return keys;
    const json& fields = doc["fields"];
    for (const PairList& p : PAIR_LISTS) {
        auto it = fields.find(p.field);
        if (it == fields.end() || !it->is_array()) continue;
        // Two pairs sharing a key add it once; the search also covers the built-in and picture
        // keys already in the list.
        for (const json& e : *it)
            if (e.is_object())
                if (std::string key = KeyOf(e); !key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end())
                    keys.push_back(std::move(key));
    }
    return keys;
}

}  // namespace kav::FightTextContent
