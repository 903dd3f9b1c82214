#include "fight/FightPictures.h"

#include "platform/base/Log.h"
#include "platform/render/Lettering.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextRenderer.h"

namespace kav {

namespace {

struct Picture {
    const char* name;
    const char* words;
    LetteringStyle style;
};

LetteringStyle Style(float size, Color top, Color bottom, Color outline, float outlineWidth) {
    LetteringStyle s;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outlineColor = outline;
    s.outline = outlineWidth;
    s.shadowOffset = {size * 0.04f, -size * 0.055f};
    return s;
}

// Round calls cool and clear, the fight call hot, time-out amber, the
// knock-out blood red: each readable at a glance over any arena.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {FightPictures::ROUND1, "ROUND 1", Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::ROUND2, "ROUND 2", Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::ROUND3, "ROUND 3", Style(150, Color::White(), Color::Bytes(140, 205, 255), Color::Bytes(16, 36, 96), 11)},
        {FightPictures::FINAL_ROUND, "FINAL ROUND",
         Style(150, Color::Bytes(255, 250, 200), Color::Bytes(255, 170, 30), Color::Bytes(90, 30, 0), 11)},
        {FightPictures::FIGHT, "FIGHT!", Style(210, Color::Bytes(255, 248, 140), Color::Bytes(255, 110, 20), Color::Bytes(110, 10, 0), 14)},
        {FightPictures::TIME_OUT, "TIME OUT",
         Style(150, Color::Bytes(255, 240, 190), Color::Bytes(255, 160, 60), Color::Bytes(70, 30, 10), 11)},
        {FightPictures::KO, "K.O.", Style(240, Color::Bytes(255, 120, 100), Color::Bytes(190, 0, 10), Color::Bytes(30, 0, 0), 16)},
    };
    return pictures;
}

const Picture* FindPicture(const std::string& name) {
    for (const Picture& p : Pictures())
        if (name == p.name) return &p;
    return nullptr;
}

}  // namespace

std::vector<std::string> FightPictures::Names() {
    std::vector<std::string> out;
    for (const Picture& p : Pictures()) out.emplace_back(p.name);
    return out;
}

RgbaImage FightPictures::Make(const std::string& name) {
    const Picture* p = FindPicture(name);
    if (!p) return {};
    TextRenderer text;
    return Lettering::Render(text, p->words, p->style);
}

Texture FightPictures::Get(RenderBackend& backend, const std::string& name) {
    if (!FindPicture(name)) {
        Log::Error("No fight picture named {}", name);
        return {};
    }
    return backend.GetOrCreateTexture(name, [&name] { return Make(name); });
}

}  // namespace kav
