// The fight in the player's language: every text the fight shows has an
// English and a Turkish text in the game's table, a Turkish fight shows and
// says Turkish from its first picture to its last, and a language change
// reaches the labels on screen at once.

#include "fight/FightHarness.h"

#include "core/LanguageSetting.h"
#include "core/Localization.h"
#include "core/RaceTypes.h"
#include "fight/FightPictures.h"
#include "fight/announcer/FightTextContent.h"
#include "fight/announcer/FightTextController.h"
#include "fight/hud/FightHud.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSystem.h"

#include "core_time/LogCapture.h"

#include <algorithm>

using namespace kav;
using kav::test::FightHarness;
using kav::test::FightHarnessOptions;
using Language = Localization::Language;

namespace {

FightHarnessOptions OnADeviceIn(const char* language) {
    FightHarnessOptions o;
    o.render = true;
    o.deviceLanguage = language;
    return o;
}

/// The picture the announcer shows now.
std::string PictureShown() {
    const UiDrawRecord* drawn = UiSystem::FindDrawn("FightPicture");
    return drawn ? drawn->texture : std::string();
}

UiLabel* Label(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<UiLabel>() : nullptr;
}

std::optional<int> StoredLanguage() {
    if (!Prefs::Encrypted().HasKey(LanguageSetting::LANGUAGE_KEY)) return std::nullopt;
    return Prefs::Encrypted().GetInt(LanguageSetting::LANGUAGE_KEY, -1);
}

/// Whether `text` is the Turkish text of a key of `keys` (and not also its English one).
bool IsTurkishTextOf(const std::string& text, const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
        const std::string turkish = Localization::GetIn(key, Language::Turkish);
        return text == turkish && turkish != Localization::GetIn(key, Language::English);
    });
}

}  // namespace

TEST(FightLanguage, EveryTextOfTheFightHasBothLanguagesInTheGamesTable) {
    ASSERT_TRUE(Localization::Load(Localization::DefaultPath()));
    const std::vector<std::string> keys = FightTextContent::TextKeys();
    // The announcer's, the pictures', the combo's and the super button's
    // keys, and those the voices file names.
    EXPECT_GT(keys.size(), 5 + FightPictures::Keys().size());
    for (const std::string& key : FightPictures::Keys())
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    kav::testing::LogCapture log;
    EXPECT_EQ(Localization::ReportMissingTexts(keys, "the fight"), 0);
    for (const std::string& key : keys) {
        EXPECT_TRUE(Localization::Find(key, Language::English)) << key;
        EXPECT_TRUE(Localization::Find(key, Language::Turkish)) << key;
    }
    Localization::Clear();
}

TEST(FightLanguage, ATurkishDeviceGetsATurkishFight) {
    FightHarness h(OnADeviceIn("tr_TR.UTF-8"));
    ASSERT_TRUE(h.Load());
    EXPECT_EQ(LanguageSetting::LanguageToUse(), Language::Turkish);
    EXPECT_EQ(StoredLanguage(), std::nullopt);  // the device's language is followed, not stored
    auto* text = Singleton<FightTextController>::Instance();
    ASSERT_NE(text, nullptr);

    // The HUD.
    UiLabel* super = Label("SuperButtonText");
    ASSERT_NE(super, nullptr);
    EXPECT_EQ(super->text(), Localization::GetIn(FightHud::SUPER_BUTTON_KEY, Language::Turkish));
    EXPECT_NE(super->text(), FightHud::SUPER_BUTTON_KEY);

    // The round call: picture and voice.
    h.RunFor(0.7f);
    EXPECT_EQ(PictureShown(), FightPictures::Name(FightPictures::ROUND1, Language::Turkish));
    EXPECT_EQ(text->voiceSource->clip, Audio::Clip(text->SoundRound1TR));

    // The fight call.
    ASSERT_TRUE(h.RunUntilRoundStarted());
    GameObject* quad = text->StaticFightQuad.get();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->GetComponent<MeshRenderer>()->material().mainTexture,
              FightPictures::Name(FightPictures::FIGHT, Language::Turkish));
    EXPECT_EQ(text->voiceSource->clip, Audio::Clip(text->SoundFightTR));
    EXPECT_NE(text->SoundFightTR, text->SoundFight);

    // The text line: first crack, praise and a super power.
    h.RunFor(3);
    UiLabel* line = text->FightTestLabel.get();
    ASSERT_NE(line, nullptr);
    GameEventManager::TriggerHitToOpponent(5);
    EXPECT_EQ(line->text(), Localization::GetIn(FightTextController::FIRST_CRACK_KEY, Language::Turkish) + "!");
    EXPECT_EQ(text->voiceSource->clip, Audio::Clip(text->FirstCrackTR));
    h.RunUntil([&] { return !text->voiceSource->isPlaying() && !text->IsTextShowing(); }, 5);
    GameEventManager::TriggerHitToOpponent(5);
    ASSERT_TRUE(text->IsTextShowing());
    EXPECT_TRUE(IsTurkishTextOf(line->text(), FightTextContent::TextKeys())) << line->text();
    text->ShowSuperPowerText(RaceTypes::Owl, true);
    EXPECT_EQ(line->text(), Localization::GetIn("SuperOwl", Language::Turkish));

    // A time-out and a knock-out.
    text->ShowTimeout();
    EXPECT_EQ(text->voiceSource->clip, Audio::Clip(text->SoundTimeoutTR));
    h.Frames(2);
    EXPECT_EQ(PictureShown(), FightPictures::Name(FightPictures::TIME_OUT, Language::Turkish));
}

TEST(FightLanguage, ADeviceInAnotherLanguageGetsEnglishAndNothingIsStored) {
    FightHarness h(OnADeviceIn("de_DE"));
    ASSERT_TRUE(h.Load());
    EXPECT_EQ(LanguageSetting::LanguageToUse(), Language::English);
    EXPECT_EQ(Label("SuperButtonText")->text(), Localization::GetIn(FightHud::SUPER_BUTTON_KEY, Language::English));
    EXPECT_EQ(StoredLanguage(), std::nullopt);
    h.RunFor(0.7f);
    EXPECT_EQ(PictureShown(), FightPictures::Name(FightPictures::ROUND1, Language::English));
}

TEST(FightLanguage, ChoosingALanguageReachesTheScreenAtOnceAndTheNextRound) {
    FightHarness h(OnADeviceIn("en"));
    ASSERT_TRUE(h.Load());
    UiLabel* super = Label("SuperButtonText");
    ASSERT_NE(super, nullptr);
    EXPECT_EQ(super->text(), Localization::GetIn(FightHud::SUPER_BUTTON_KEY, Language::English));
    LanguageSetting::SetLanguageToUse(Language::Turkish);
    EXPECT_EQ(super->text(), Localization::GetIn(FightHud::SUPER_BUTTON_KEY, Language::Turkish));
    EXPECT_EQ(StoredLanguage(), Localization::SYSTEM_LANGUAGE_TURKISH);

    // The arena built for the next round announces in Turkish.
    ASSERT_TRUE(SceneManager::LoadScene("GameScene01"));
    h.Frames(2);
    auto* text = Singleton<FightTextController>::Instance();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Round1Texture, FightPictures::Name(FightPictures::ROUND1, Language::Turkish));
    EXPECT_TRUE(IsTurkishTextOf(text->ComboTextPairListTR.at(0).Text, FightTextContent::TextKeys()));
}
