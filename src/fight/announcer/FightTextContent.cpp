#include "fight/announcer/FightTextContent.h"

#include "fight/FightPictures.h"
#include "fight/announcer/FightTextController.h"
#include "platform/engine/Resources.h"
#include "platform/render/RgbaImage.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace kav::FightTextContent {

namespace {

using json = nlohmann::json;

void ReadClip(const json& fields, const char* name, std::string& out) {
    auto it = fields.find(name);
    if (it != fields.end() && it->is_string()) out = it->get<std::string>();
}

void ReadClips(const json& fields, const char* name, std::vector<std::string>& out) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array()) return;
    out.clear();
    for (const json& e : *it)
        if (e.is_string()) out.push_back(e.get<std::string>());
}

void ReadPairs(const json& fields, const char* name, std::vector<TextVoicePair>& out) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_array()) return;
    out.clear();
    for (const json& e : *it) {
        if (!e.is_object()) continue;
        TextVoicePair p;
        if (auto t = e.find("text"); t != e.end() && t->is_string()) p.Text = t->get<std::string>();
        if (auto s = e.find("sound"); s != e.end() && s->is_string()) p.Sound = s->get<std::string>();
        out.push_back(std::move(p));
    }
}

}  // namespace

bool ApplyVoices(FightTextController& c, std::string_view text, const std::string& source) {
    // A content file is small; anything nested deeper than a few levels is not ours.
    int deepest = 0;
    json doc = json::parse(
        text,
        [&](int depth, json::parse_event_t, json&) {
            deepest = std::max(deepest, depth);
            return depth <= 8;
        },
        false);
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
    ReadClip(f, "SoundFight", c.SoundFight);
    ReadClip(f, "SoundTimeout", c.SoundTimeout);
    ReadClip(f, "SoundKO", c.SoundKO);
    ReadClip(f, "SoundKOTR", c.SoundKOTR);
    ReadClip(f, "SoundPerfect", c.SoundPerfect);
    ReadClip(f, "SoundPerfectTR", c.SoundPerfectTR);
    ReadClip(f, "FirstCrackEN", c.FirstCrackEN);
    ReadClip(f, "FirstCrackTR", c.FirstCrackTR);
    ReadClips(f, "HeadBlock", c.HeadBlock);
    ReadClips(f, "HeadBlockTR", c.HeadBlockTR);
    ReadPairs(f, "ComboTextPairList", c.ComboTextPairList);
    ReadPairs(f, "ComboTextPairListBad", c.ComboTextPairListBad);
    ReadPairs(f, "ComboTextPairListTR", c.ComboTextPairListTR);
    ReadPairs(f, "SuperPowerSoundsEnglish", c.SuperPowerSoundsEnglish);
    ReadPairs(f, "SuperPowerSoundsTurkish", c.SuperPowerSoundsTurkish);
    return true;
}

void Apply(FightTextController& c) {
    c.Round1Texture = ROUND1_PICTURE;
    c.Round2Texture = ROUND2_PICTURE;
    c.FinalRoundTexture = FINAL_ROUND_PICTURE;
    c.TimeOutTexture = TIME_OUT_PICTURE;
    c.KoTexture = KO_PICTURE;
    c.MinDamageToShowText = 2;
    const std::filesystem::path file = std::filesystem::path(Audio::SoundsFolder()) / "voices.json";
    std::ifstream in(file);
    if (!in) {
        Log::Error("No announcer voices at {}; the announcer stays silent", file.string());
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    ApplyVoices(c, buffer.str(), file.string());
}

void RegisterPictures() {
    // Painted once, the first time a picture is shown.
    for (const std::string& name : FightPictures::Names())
        Resources::Register<RgbaImage>(name, [name] { return std::make_shared<RgbaImage>(FightPictures::Make(name)); });
}

}  // namespace kav::FightTextContent
