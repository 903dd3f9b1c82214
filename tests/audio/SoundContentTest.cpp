// The sounds the game's content names are all there, and they fit their use.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/audio/Audio.h"

using namespace kav;
using json = nlohmann::json;

namespace {

// The third argument turns parse exceptions off, so a missing or malformed file comes back as a
// discarded value. Each caller has to test for that before it reads fields.
json ReadAsset(const std::string& file) {
    std::ifstream in(std::string(KAVRONA_ASSETS_DIR) + "/" + file);
    return json::parse(in, nullptr, false);
}

class SoundContentTest : public ::testing::Test {
protected:
    void SetUp() override { Audio::ResetForTests(); }
    void TearDown() override { Audio::ResetForTests(); }
    // Both bounds are inclusive, in seconds. A missing clip trips the ASSERT, which returns from
    // this helper only; the calling test goes on, so one run reports every bad name in a loop.
    void ExpectClip(const std::string& name, double minSeconds, double maxSeconds) {
        AudioClip clip = Audio::Clip(name);
        ASSERT_FALSE(clip.IsNone()) << name;
        EXPECT_GE(Audio::ClipLength(clip), minSeconds) << name;
        EXPECT_LE(Audio::ClipLength(clip), maxSeconds) << name;
    }
};

TEST_F(SoundContentTest, EveryAnnouncerVoiceExistsInBothLanguages) {
    json voices = ReadAsset("sounds/voices.json");
    ASSERT_TRUE(voices.is_object());
    // A set, because several fields may name the same clip. It is checked once here and serves as
    // the lookup for the unused-clip check below.
    std::set<std::string> named;
    // A field holds either one name or a list, and a list entry is either a plain name or an
    // object with the name under "sound".
    for (auto& [field, value] : voices["fields"].items()) {
        if (value.is_string()) named.insert(value.get<std::string>());
        else
            for (const json& e : value) named.insert(e.is_string() ? e.get<std::string>() : e["sound"].get<std::string>());
    }
    for (const std::string& name : named) ExpectClip(name, 0.2, 3.0);
    // One super-power caption per race, in race order, in each language.
    EXPECT_EQ(voices["fields"]["SuperPowerSoundsEnglish"].size(), 8u);
    EXPECT_EQ(voices["fields"]["SuperPowerSoundsTurkish"].size(), 8u);
    // Spoken outside the announcer: the top bar's start countdown at 3.
    named.insert("voice/tr/zamani_geldi");
    // The check in the other direction: a clip listed in the file that nothing names fails too.
    for (auto& [name, clip] : voices["clips"].items()) EXPECT_TRUE(named.count(name)) << name << " is spoken but unused";
}

TEST_F(SoundContentTest, EveryRaceAttackSoundOfTheCatalogueExists) {
    json catalogue = ReadAsset("catalogue.json");
    if (catalogue.is_discarded()) GTEST_SKIP() << "no catalogue";
    int found = 0;
    // A std::function rather than auto, since the lambda calls itself. It finds "SoundList" arrays
    // at any depth.
    std::function<void(const json&)> walk = [&](const json& j) {
        if (j.is_object()) {
            for (auto& [key, value] : j.items()) {
                if (key == "SoundList" && value.is_array())
                    for (const json& s : value) {
                        ExpectClip(s.get<std::string>(), 0.1, 1.5);
                        ++found;
                    }
                else walk(value);
            }
        } else if (j.is_array()) {
            for (const json& v : j) walk(v);
        }
    };
    walk(catalogue);
    // Without this floor, a catalogue in which the walk finds no list would pass unchecked.
    EXPECT_GE(found, 8);
}

TEST_F(SoundContentTest, MusicLoopsAndFightSoundsAreThere) {
    for (const char* name : {"music/menu", "music/after_match", "music/fight_farm", "music/fight_ice"})
        ExpectClip(name, 10, 40);
    for (const char* name : {"fx/jump", "fx/kick1", "fx/egg_hit_light1", "fx/egg_hit_heavy1", "fx/head_block",
                             "fx/shell_break", "fx/ground_hit1", "fx/coin1", "fx/combo_tick", "fx/bar_full",
                             "fx/super_fire", "fx/menu_click", "fx/page_turn", "powers/chicken_halo",
                             "powers/chicken_drill", "voice/tr/zamani_geldi",
                             "powers/snake_strike1", "powers/snake_strike2", "powers/snake_strike3"})
        ExpectClip(name, 0.04, 2.5);
}

}  // namespace
