// The announcer on its own: the text line's timing and colours, pictures
// (a tall one lies down), head-block voices in turn, the language's voice
// set, and its content file.

#include "ui/UiFixture.h"

#include "core/Localization.h"
#include "core_time/LogCapture.h"
#include "fight/announcer/FightTextContent.h"
#include "fight/announcer/FightTextController.h"
#include "fight/MatchManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiTexture.h"

#include <fstream>
#include <sstream>

using namespace kav;

namespace {

// Exercises the announcer without an arena. The fixture builds one object holding the controller,
// a label, a picture and an audio source, and the tests call the Show methods, let time pass with
// RunFor, and read the widgets and the clip being played. Language and game mode are statics
// shared with other tests, so they are set before each test and put back after it. The last two
// tests need no scene: they hand JSON to FightTextContent::ApplyVoices, which fills a bare
// controller with sounds and with texts from the localization table.
class AnnouncerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Audio::ResetForTests();
        Localization::SetLanguage(Localization::Language::English);
        // No round picture at the start: these tests show their own.
        MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
        // Pictures of known pixels, one taller than wide and one wider than tall, so that the
        // expected sizes and the turning can be worked out by hand.
        Resources::Register<RgbaImage>("test/tall", [] { return std::make_shared<RgbaImage>(40, 120); });
        Resources::Register<RgbaImage>("test/wide", [] { return std::make_shared<RgbaImage>(300, 100); });
        GameObject* o = Make("Announcer");
        // Kept inactive while it is put together, so that the controller starts only once its
        // label, picture and voice are in place.
        o->SetActive(false);
        line = Make("FightText", {0, 170}, o)->AddComponent<UiLabel>();
        // The controller takes the label's colour as its DefaultTextColor, so this has to be set
        // before the object is activated.
        line->color = Color(0.9f, 0.9f, 1, 1);
        picture = Make("FightPicture", {0, 40}, o)->AddComponent<UiTexture>();
        text = o->AddComponent<FightTextController>();
        text->FightTestLabel = line;
        text->FightTextSprite = picture;
        text->voiceSource = voice = o->AddComponent<AudioSource>();
        // Three voices show the taking of turns, and the single Turkish one below shows a list
        // that wraps straight away.
        text->HeadBlock = {"voice/en/head_block1", "voice/en/head_block2", "voice/en/head_block3"};
        text->HeadBlockTR = {"voice/tr/head_block1"};
        text->SoundKO = "voice/en/ko";
        text->SoundKOTR = "voice/tr/ko";
        o->SetActive(true);
    }
    void TearDown() override {
        Localization::SetLanguage(Localization::Language::English);
        MatchManager::CurrentGameMode = MatchManager::GameType::Single;
        UiTest::TearDown();
        Audio::ResetForTests();
    }
    bool LineShown() const { return line->gameObject()->activeSelf(); }
    /// The voice the announcer is saying now (no clip when silent).
    AudioClip Speaking() const { return voice->isPlaying() ? voice->clip : AudioClip{}; }
    static AudioClip Clip(const char* name) { return Audio::Clip(name); }

    UiLabel* line = nullptr;
    UiTexture* picture = nullptr;
    FightTextController* text = nullptr;
    AudioSource* voice = nullptr;
};

}  // namespace

TEST_F(AnnouncerTest, TheTextLineGrowsInShowsForItsTimeAndKeepsTheFirstText) {
    EXPECT_FALSE(LineShown());
    EXPECT_EQ(text->DefaultTextColor, Color(0.9f, 0.9f, 1, 1));
    // The arguments are the text, its seconds on screen, whether it may replace a showing text,
    // and a sign for the colour: 1 good, -1 bad, 0 default.
    text->ShowCustomText("Nice Hit!", 1, false, 1);
    EXPECT_TRUE(LineShown());
    EXPECT_EQ(line->color, text->GoodTextColor);
    EXPECT_EQ(line->transform().localScale().x, 0);  // grows from nothing
    text->ShowCustomText("Ouch!", 1, false, -1);     // a text is showing: ignored
    EXPECT_EQ(line->text(), "Nice Hit!");
    RunFor(0.42f);
    EXPECT_NEAR(line->transform().localScale().x, 1, 1e-4f);
    EXPECT_EQ(line->transform().localPosition(), Vector3(0, 170, 0));  // the shake is over and ended home
    // 0.42 + 0.56 = 0.98 s is just inside the text's one second, and 0.04 s more makes 1.02 s,
    // just past it.
    RunFor(0.56f);
    EXPECT_TRUE(LineShown());
    RunFor(0.04f);
    EXPECT_FALSE(LineShown());
    // With the line hidden again, a text that does not override is accepted.
    text->ShowCustomText("Hello", 1, false, 0);
    EXPECT_EQ(line->color, text->DefaultTextColor);
}

TEST_F(AnnouncerTest, AnOverridingTextReplacesTheLineAndItsHideTime) {
    text->ShowCustomText("Nice Hit!", 1, false, 1);
    RunFor(0.8f);
    // The first text would end at 1 s. This one starts at 0.8 s and lasts 3 s, so it ends at 3.8
    // s: the line must still show at 1.3 s and be gone at 3.9 s. If the old hide were left
    // pending, it would cut the new text short.
    text->ShowCustomText("Chicken Storm!", 3, true, -1);
    EXPECT_EQ(line->text(), "Chicken Storm!");
    EXPECT_EQ(line->color, text->BadTextColor);
    RunFor(0.5f);  // past the first text's end
    EXPECT_TRUE(LineShown());
    RunFor(2.6f);
    EXPECT_FALSE(LineShown());
}

// Regressions: "FIGHT!" and a power caption showed at once, and the caption
// followed the player's immunity instead of who fired.
TEST_F(AnnouncerTest, APowerCaptionReplacesTheFightPictureAndIsColouredByWhoFired) {
    GameObject* quad = GameObject::Create("StaticFightQuad");
    quad->AddComponent<MeshRenderer>();
    text->StaticFightQuad = quad;
    // Each caption carries its own index, so the line tells which entry was taken: the race's
    // number is the index, 6 for Snake and 7 for Eagle.
    for (int race = 0; race < 8; ++race) text->SuperPowerSoundsEnglish.push_back({"Power " + std::to_string(race) + "!", ""});

    text->ShowFight();
    RunFor(0.5f);
    ASSERT_TRUE(quad->activeSelf());
    // The flag says whether the player fired. False gives the bad colour, and true, further down,
    // the good one.
    text->ShowSuperPowerText(RaceTypes::Snake, false);
    EXPECT_FALSE(quad->activeSelf());
    ASSERT_TRUE(LineShown());
    EXPECT_EQ(line->text(), "Power 6!");
    EXPECT_EQ(line->color, text->BadTextColor);
    RunFor(2.f);  // past the moment the picture would have faded and hidden
    EXPECT_FALSE(quad->activeSelf());
    EXPECT_TRUE(LineShown());

    text->ShowSuperPowerText(RaceTypes::Eagle, true);  // replaces the computer's caption
    EXPECT_EQ(line->text(), "Power 7!");
    EXPECT_EQ(line->color, text->GoodTextColor);
    // Counted from the second caption, which brings its own hide time in place of the one it
    // replaced.
    RunFor(3.1f);
    EXPECT_FALSE(LineShown());
}

TEST_F(AnnouncerTest, PicturesGrowToHalfTheirPixelsAndATallOneLiesDown) {
    int done = 0;
    // 40 by 120 is taller than wide, so the picture is turned by 90 degrees. Its size still grows
    // along its own axes, from 1 by 1 to half the pixels, 20 by 60; the turn does not swap the two
    // numbers.
    text->ShowTexture("test/tall", 2, false, [&] { ++done; });
    EXPECT_EQ(picture->transform().localEulerAngles().z, 90);
    EXPECT_EQ(picture->size, Vector2(1, 1));
    RunFor(1);
    EXPECT_EQ(picture->size, Vector2(20, 60));
    // 1 + 0.9 = 1.9 s falls in the shrinking part, from 1.8 to 2 s, so the picture is smaller but
    // still counts as showing. The callback is checked after the end and must have run once.
    RunFor(0.9f);  // shrinking during the last 0.2 s
    EXPECT_LT(picture->size.x, 20);
    EXPECT_TRUE(text->IsPictureShowing());
    RunFor(0.2f);
    EXPECT_FALSE(text->IsPictureShowing());
    EXPECT_EQ(done, 1);

    text->ShowTexture("test/wide", 5, true, nullptr);
    EXPECT_EQ(picture->transform().localEulerAngles().z, 0);
    RunFor(2);
    EXPECT_EQ(picture->size, Vector2(150, 50));
    EXPECT_NE(picture->transform().localPosition(), Vector3(0, 40, 0));  // shaking
    // 2 + 3.2 = 5.2 s is past the picture's 5 s. The shake must leave it exactly at its home
    // position, or later pictures would start out of place.
    RunFor(3.2f);
    EXPECT_FALSE(text->IsPictureShowing());
    EXPECT_EQ(picture->transform().localPosition(), Vector3(0, 40, 0));
}

TEST_F(AnnouncerTest, HeadBlockVoicesTakeTurnsAndAShowingTextSilencesThem) {
    std::vector<AudioClip> said;
    for (int i = 0; i < 4; ++i) {
        text->ShowHeadBlock();
        EXPECT_EQ(line->text(), "Head Block!");
        said.push_back(Speaking());
        // Longer than the line shows, because a head block during a showing text is ignored and
        // would not take its turn.
        RunFor(1.1f);
    }
    EXPECT_EQ(said, (std::vector<AudioClip>{Clip("voice/en/head_block1"), Clip("voice/en/head_block2"),
                                            Clip("voice/en/head_block3"), Clip("voice/en/head_block1")}));
    // If the clips could not be found, both sides of the comparison above could be empty and still
    // equal, so a real clip is asked for.
    EXPECT_FALSE(said[0].IsNone());
    text->ShowCustomText("Great!", 1, false, 1);
    // Silences the last voice, so that anything heard afterwards would come from the ignored head
    // block.
    voice->Stop();
    text->ShowHeadBlock();
    EXPECT_EQ(line->text(), "Great!");
    EXPECT_TRUE(Speaking().IsNone());
    // The index names the next voice to say: four calls over three voices move it 0, 1, 2, 0, 1.
    // The ignored call must not advance it.
    EXPECT_EQ(text->lastHeadBlockVoiceIndex, 1);
}

TEST_F(AnnouncerTest, TurkishPlayersHearTheTurkishSet) {
    text->SoundFight = "voice/en/fight";
    text->SoundFightTR = "voice/tr/fight";
    text->SoundTimeout = "voice/en/time_out";
    text->SoundTimeoutTR = "voice/tr/time_out";
    // No time passes between these calls, so each one has to take over from the voice before it.
    text->ShowKo();
    EXPECT_EQ(Speaking(), Clip("voice/en/ko"));
    text->ShowFight();
    EXPECT_EQ(Speaking(), Clip("voice/en/fight"));
    text->ShowTimeout();
    EXPECT_EQ(Speaking(), Clip("voice/en/time_out"));
    // The same controller goes on after the change, so the voice set has to be chosen at each call
    // and not once at the start.
    Localization::SetLanguage(Localization::Language::Turkish);
    text->ShowFight();
    EXPECT_EQ(Speaking(), Clip("voice/tr/fight"));
    text->ShowTimeout();
    EXPECT_EQ(Speaking(), Clip("voice/tr/time_out"));
    text->ShowKo();
    EXPECT_EQ(Speaking(), Clip("voice/tr/ko"));
    RunFor(6);
    text->ShowHeadBlock();
    text->ShowHeadBlock();  // a one-voice list wraps at once
    EXPECT_EQ(text->lastHeadBlockVoiceIndex, 0);
}

TEST(FightTextContent, PairsShowTheTableTextOfTheirKeyInTheirListsLanguage) {
    // "Kick" has both languages, "Only" has no Turkish text, and "Missing", named in the JSON
    // below, is not in the table.
    Localization::LoadText("key,English,Turkish\nKick,Kick!,Tekme!\nOnly,Only English,\n", "test table");
    const char* const voices = R"({"fields": {
        "ComboTextPairList": [{"key": "Kick", "sound": "voice/en/praise1"}, {"key": "Only"}],
        "ComboTextPairListBad": [{"key": "Kick"}],
        "ComboTextPairListTR": [{"key": "Kick", "sound": "voice/tr/combo1"}, {"key": "Only"},
                                {"sound": "voice/tr/combo2"}],
        "SuperPowerSoundsEnglish": [{"key": "Kick"}],
        "SuperPowerSoundsTurkish": [{"key": "Kick"}, {"key": "Missing"}]}})";
    for (Localization::Language inUse : {Localization::Language::English, Localization::Language::Turkish}) {
        Localization::SetLanguage(inUse);  // whichever is in use: each list keeps its own language
        // Made anew on each pass, so the message looked for below must come from this pass and not
        // from the one before.
        kav::testing::LogCapture log;
        FightTextController c;
        ASSERT_TRUE(FightTextContent::ApplyVoices(c, voices, "voices.json"));
        ASSERT_EQ(c.ComboTextPairList.size(), 2u);
        EXPECT_EQ(c.ComboTextPairList[0].Text, "Kick!");
        EXPECT_EQ(c.ComboTextPairList[0].Sound, "voice/en/praise1");
        EXPECT_EQ(c.ComboTextPairList[1].Text, "Only English");
        EXPECT_EQ(c.ComboTextPairListBad.at(0).Text, "Kick!");
        EXPECT_EQ(c.SuperPowerSoundsEnglish.at(0).Text, "Kick!");
        ASSERT_EQ(c.ComboTextPairListTR.size(), 3u);
        EXPECT_EQ(c.ComboTextPairListTR[0].Text, "Tekme!");
        EXPECT_EQ(c.ComboTextPairListTR[1].Text, "Only English");  // no Turkish yet: the English stands in
        EXPECT_EQ(c.ComboTextPairListTR[2].Text, "");               // no key: the voice alone
        EXPECT_EQ(c.ComboTextPairListTR[2].Sound, "voice/tr/combo2");
        // A pair without a key is reported but kept, which is why the list above still has three
        // entries.
        EXPECT_TRUE(log.Has("a pair of ComboTextPairListTR has no \"key\""));
        EXPECT_EQ(c.SuperPowerSoundsTurkish.at(0).Text, "Tekme!");
        EXPECT_EQ(c.SuperPowerSoundsTurkish.at(1).Text, "Missing");  // not in the table: the key shows
    }
    Localization::SetLanguage(Localization::Language::English);
    Localization::Clear();
}

TEST(FightTextContent, ReadsTheVoicesFileAndRefusesBrokenOnes) {
    std::ifstream in(std::string(KAVRONA_ASSETS_DIR) + "/sounds/voices.json");
    ASSERT_TRUE(in.good());
    std::stringstream s;
    s << in.rdbuf();
    // The table has to be loaded before ApplyVoices, which looks up the texts as it fills the
    // pairs.
    ASSERT_TRUE(Localization::Load(Localization::DefaultPath()));
    FightTextController c;
    ASSERT_TRUE(FightTextContent::ApplyVoices(c, s.str(), "voices.json"));
    // Captions are picked by the race's number, so a shorter list would leave some race without
    // one.
    EXPECT_EQ(c.SuperPowerSoundsEnglish.size(), 8u);
    EXPECT_EQ(c.SuperPowerSoundsTurkish.size(), 8u);
    EXPECT_FALSE(c.ComboTextPairList.empty());
    EXPECT_FALSE(c.ComboTextPairListBad.empty());
    EXPECT_FALSE(c.ComboTextPairListTR.empty());
    EXPECT_FALSE(c.HeadBlock.empty());
    EXPECT_FALSE(c.SoundRound1.empty());
    EXPECT_FALSE(c.FirstCrackTR.empty());
    // Every voice named is a clip that exists.
    // Every voice named is a clip that exists, in both languages.
    std::vector<std::string> clips = {c.SoundRound1,  c.SoundRound1TR,    c.SoundRound2,       c.SoundRound2TR,
                                      c.SoundRoundFinal, c.SoundRoundFinalTR, c.SoundFight,   c.SoundFightTR,
                                      c.SoundTimeout, c.SoundTimeoutTR,   c.SoundKO,           c.SoundKOTR,
                                      c.SoundPerfect, c.SoundPerfectTR,   c.FirstCrackEN,      c.FirstCrackTR};
    // Adds the sound of every pair to the single voices above, so that one loop can check them
    // all.
    for (auto* list : {&c.ComboTextPairList, &c.ComboTextPairListBad, &c.ComboTextPairListTR, &c.SuperPowerSoundsEnglish,
                       &c.SuperPowerSoundsTurkish})
        for (const TextVoicePair& p : *list) clips.push_back(p.Sound);
    for (const std::string& clip : clips)
        EXPECT_FALSE(Audio::Clip(clip).IsNone()) << clip;
    // A clip can exist and still be the wrong language, so the path of these three is checked as
    // well.
    for (const std::string& clip : {c.SoundRoundFinalTR, c.SoundFightTR, c.SoundTimeoutTR})
        EXPECT_NE(clip.find("/tr/"), std::string::npos) << clip;
    // Each list's texts are in its own language: no Turkish line in an English
    // list and the other way round.
    using Language = Localization::Language;
    // The text must also differ from the other language's, because a missing Turkish text is
    // filled with the English one and would otherwise pass.
    auto isIn = [](const std::string& text, Language language, Language other) {
        return text == Localization::GetIn("SuperOwl", language) && text != Localization::GetIn("SuperOwl", other);
    };
    EXPECT_TRUE(isIn(c.SuperPowerSoundsEnglish.at(5).Text, Language::English, Language::Turkish));
    EXPECT_TRUE(isIn(c.SuperPowerSoundsTurkish.at(5).Text, Language::Turkish, Language::English));
    Localization::Clear();

    FightTextController broken;
    // A value set beforehand shows whether refused input touched the controller: text cut off in
    // the middle, a list at the root and a hundred nested lists must all leave it as it was.
    broken.SoundKO = "kept";
    EXPECT_FALSE(FightTextContent::ApplyVoices(broken, "{\"fields\": [1, 2", "bad.json"));
    EXPECT_FALSE(FightTextContent::ApplyVoices(broken, "[]", "list.json"));
    EXPECT_FALSE(FightTextContent::ApplyVoices(broken, std::string(100, '[') + std::string(100, ']'), "deep.json"));
    EXPECT_EQ(broken.SoundKO, "kept");
}
