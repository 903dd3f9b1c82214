// The main menu through the fight harness: what each stage shows, the back
// button and the back key, the way into the endless mode and what it costs,
// the language and side-tab buttons, and the fight button.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "RecordingStore.h"
#include "core/EggTypeManager.h"
#include "core/LanguageSetting.h"
#include "core/PlayerLevel.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/CoinFlyAnimator.h"
#include "menus/InfoPanelHandler.h"
#include "menus/MainMenuHandler.h"
#include "menus/MenuArt.h"
#include "menus/YesNoHandle.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Tween.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/ui/UiButton.h"
#include "services/FacebookManager.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

using Stages = MainMenuHandler::MenuStages;

// Runs the main menu scene from a chosen saved state and checks stage, panels, energy, stored
// settings and credits after each action. A MenuStart describes what the player has saved;
// StartMenu writes it before loading the scene, because the menu decides things such as the free
// endless run at its start. Tests then tap through scripted input or call ButtonClicked directly,
// and let time run so that movements finish. Tests that loop over cases call TearDown themselves
// between starts.
struct MenuStart {
    int level = 1;
    int energy = 3;
    /// Seconds since the last endless run; negative: never played.
    double sinceLastEndless = -1;
    /// The login buttons still to be shown (a first start).
    bool loginDue = true;
};

class MainMenu : public ::testing::Test {
protected:
    // Has to bear being run twice: looping tests call it after each case and the framework calls
    // it once more at the end. It also puts back the static menu and game mode values, which would
    // otherwise outlive the harness.
    void TearDown() override {
        menuRef = {};
        h.reset();
        MainMenuHandler::FirstTimeMenu = true;
        MainMenuHandler::EndlessIsFree = false;
        MatchManager::CurrentGameMode = MatchManager::GameType::Single;
        Audio::SetMasterVolume(1);
    }

    // The harness comes first, then the saved values, then the scene, which reads them while
    // starting. A failed ASSERT in here ends only this helper, not the test that called it.
    void StartMenu(MenuStart s = {}) {
        MainMenuHandler::FirstTimeMenu = true;
        h = std::make_unique<FightHarness>();
        PlayerLevel::Set(s.level);
        UserManager::SetEnergyCount(s.energy);
        // A negative value leaves the key unwritten, which stands for never having played; 3600
        // stores a moment one hour before now.
        if (s.sinceLastEndless >= 0)
            Prefs::Encrypted().SetLong(MainMenuHandler::LAST_ENDLESS_TIME_KEY,
                                       StoreManager::GetEpochTime() - static_cast<std::int64_t>(s.sinceLastEndless));
        // Written only to turn the login off; otherwise the setting keeps its own default.
        if (!s.loginDue) Prefs::Encrypted().SetBool(FacebookManager::SHOULD_SHOW_LOGIN_KEY, false);
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        menuRef = Ref<MainMenuHandler>(menu());
        ASSERT_NE(menu(), nullptr);
        // Panel heights are compared with their end positions later, so the opening movements must
        // be over.
        h->RunFor(1.2f);
    }
    static MainMenuHandler* menu() { return Singleton<MainMenuHandler>::TryInstance(); }
    // The reference is tested first, so one whose object is gone counts as not active.
    static bool Active(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
    static bool Active(const Ref<UiButton>& b) { return b && b->gameObject()->activeInHierarchy(); }
    // Local height, the same space as the menu's open and close constants.
    static float Height(const Ref<GameObject>& o) { return o->transform.localPosition().y; }
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(3);
    }
    void Back() {
        h->input().PressKey(Key::Escape);
        h->Frames(2);
    }
    // Takes the menu to `stage` the way a player would get there.
    void Reach(Stages stage) {
        // EggSelect matches both conditions and so passes through RaceSelect first; LogIn is
        // entered directly, and Start needs no step here.
        if (stage == Stages::RaceSelect || stage == Stages::EggSelect) menu()->GoToState(Stages::RaceSelect);
        if (stage == Stages::EggSelect || stage == Stages::LogIn) menu()->GoToState(stage);
        h->RunFor(1.2f);
    }
    // Counts over the whole test, across repeated StartMenu calls, as the recorder belongs to the
    // fixture and not to the harness.
    std::size_t Credits(const char* name) const { return analytics.Find(Analytics::CUSTOM, name).size(); }

    // Declared before the harness, so it is created earlier and destroyed later and can record for
    // the harness's whole life.
    RecordingAnalytics analytics;
    std::unique_ptr<FightHarness> h;
    // Turns false once the menu object is destroyed, which is how the fight button test sees the
    // menu leave.
    Ref<MainMenuHandler> menuRef;
};

TEST_F(MainMenu, EachStageShowsItsPanels) {
    struct Case {
        Stages stage;
        float pole, back;
        bool carousel, settings, help, loginButtons;
    };
    using M = MainMenuHandler;
    const Case cases[] = {
        // A first start, not logged in: the back button leads to the login buttons.
        {Stages::Start, M::PlayPoleOpenY, M::BackButtonOpenY, false, true, true, true},
        {Stages::RaceSelect, M::PlayPoleCloseY, M::BackButtonOpenY, true, false, false, true},
        {Stages::EggSelect, M::PlayPoleCloseY, M::BackButtonOpenY, true, false, false, true},
        {Stages::LogIn, M::PlayPoleOpenY, M::BackButtonCloseY, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(MainMenuHandler::StageName(c.stage));
        StartMenu();
        if (c.stage == Stages::Start) {
            menu()->GoToState(Stages::Start);
            h->RunFor(1.2f);
        }
        Reach(c.stage);
        MainMenuHandler& m = *menu();
        EXPECT_EQ(m.CurrentStage, c.stage);
        EXPECT_FLOAT_EQ(Height(m.PlayPolePanel), c.pole);
        EXPECT_FLOAT_EQ(Height(m.BackButtonPanel), c.back);
        // Closed in all four stages: changing the stage does not open this panel, that takes
        // OpenFightButtonPanel.
        EXPECT_FLOAT_EQ(Height(m.FightButtonPanel), M::FightButtonCloseY);
        EXPECT_EQ(Active(m.CharacterSelectionPanelObject), c.carousel);
        EXPECT_FALSE(Active(m.EggSelectionPanel)) << "the egg panel is opened by the race carousel";
        for (const Ref<UiButton>* b : {&m.SoundButton, &m.MusicButton, &m.LanguageButton, &m.LeaderboardButton})
            EXPECT_EQ(Active(*b), c.settings) << (*b)->gameObject()->name;
        EXPECT_EQ(Active(m.HelpButton), c.help);
        EXPECT_EQ(Active(m.LoginButtons), c.loginButtons);
        // Assigning a new harness in StartMenu would build it before the old one is destroyed;
        // tearing down here keeps two from being alive at once.
        TearDown();
    }
}

TEST_F(MainMenu, BackButtonAndBackKeyFollowTheStages) {
    struct Case {
        Stages from;
        bool key;
        Stages to;
    };
    // Start with the back key is left out, as that press asks about quitting instead and has its
    // own test. LogIn is the end of the way back and stays where it is.
    const Case cases[] = {
        {Stages::Start, false, Stages::LogIn},          {Stages::RaceSelect, false, Stages::Start},
        {Stages::EggSelect, false, Stages::RaceSelect}, {Stages::LogIn, false, Stages::LogIn},
        {Stages::RaceSelect, true, Stages::Start},      {Stages::EggSelect, true, Stages::RaceSelect},
        {Stages::LogIn, true, Stages::LogIn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MainMenuHandler::StageName(c.from)) + (c.key ? " back key" : " back button"));
        StartMenu();
        Reach(c.from);
        if (c.key) Back();
        else menu()->ButtonClicked(menu()->BackButton.get());
        h->Frames(2);
        EXPECT_EQ(menu()->CurrentStage, c.to);
        EXPECT_FALSE(YesNoHandle::PopUpActive);
        TearDown();
    }
}

TEST_F(MainMenu, BackKeyOnTheTitleAsksBeforeQuitting) {
    StartMenu();
    Back();
    ASSERT_TRUE(YesNoHandle::PopUpActive);
    // Compares the text, so that some other question being up would not pass.
    EXPECT_EQ(Singleton<YesNoHandle>::TryInstance()->QuestionLabel->text(), Localization::Get("QuitGame"));
    // The key again while asked changes nothing.
    Back();
    // The second press must neither answer the question nor change the stage; only the tap on Yes
    // quits.
    EXPECT_EQ(menu()->CurrentStage, Stages::Start);
    EXPECT_FALSE(Application::quitRequested);
    Tap("YesButton");
    h->Frames(2);
    EXPECT_TRUE(Application::quitRequested);
}

TEST_F(MainMenu, BackKeyClosesTheInfoPanelOnlyAndNeverAsksToQuit) {
    StartMenu();
    Tap("InfoButton");
    ASSERT_TRUE(Active(menu()->InfoPanel));
    EXPECT_EQ(Credits("Button:InfoButton"), 1u);
    // One press reaches a screen where both the panel and the title could react to it; it may
    // close the panel but must not ask to quit as well.
    Back();
    EXPECT_FALSE(Active(menu()->InfoPanel));
    EXPECT_FALSE(YesNoHandle::PopUpActive) << "the info panel's back key also asked to quit";
    // Behind the panel nothing took a tap; once it is gone the buttons do.
    Tap("InfoButton");
    EXPECT_TRUE(Active(menu()->InfoPanel));
}

TEST_F(MainMenu, EndlessIsOfferedFromLevelTwenty) {
    // The two levels on either side of the limit; at each, exactly one of the two buttons is
    // active.
    for (int level : {19, 20}) {
        SCOPED_TRACE(level);
        StartMenu({.level = level, .loginDue = false});
        EXPECT_EQ(Active(menu()->PlayEndless), level >= 20);
        EXPECT_EQ(Active(menu()->PlayEndlessDisabled), level < 20);
        TearDown();
    }
}

TEST_F(MainMenu, EndlessIsFreeOnlyAfterMoreThanADayAndOnlyAtMenuStart) {
    struct Case {
        double since;
        bool free;
    };
    // A day is 24 × 3600 = 86400 seconds, and the comparison is strict: exactly one day is not yet
    // free, one second more is. Never having played (-1) is free too.
    for (const Case c : {Case{86400, false}, Case{86401, true}, Case{3600, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.since);
        StartMenu({.level = 20, .sinceLastEndless = c.since, .loginDue = false});
        EXPECT_EQ(MainMenuHandler::EndlessIsFree, c.free);
        EXPECT_EQ(Active(menu()->EndlessFreeTag), c.free);
        EXPECT_EQ(Active(menu()->EndlessPriceTag), !c.free);
        TearDown();
    }
    // A day passing while the menu is up changes nothing until the next start.
    StartMenu({.level = 20, .sinceLastEndless = 86000});
    // 86000 + 1000 = 87000 seconds is past the day, yet the run stays paid because the menu
    // settled this when it started.
    h->clock().Advance(1000);
    h->RunFor(0.5f);
    EXPECT_FALSE(MainMenuHandler::EndlessIsFree);
}

TEST_F(MainMenu, ShortOfEnergyEndlessOpensTheEnergyStoreAndTakesNothing) {
    StartMenu({.level = 20, .energy = 2, .sinceLastEndless = 3600, .loginDue = false});
    RecordingStore store;
    Tap("PlayEndless");
    ASSERT_EQ(store.requests.size(), 1u);
    // The request carries 3, the amount a paid run takes, and not the 1 that is missing from the
    // player's 2.
    EXPECT_EQ(store.requests[0], std::make_pair(StoreItemType::EnergyPack, 3));
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    // Longer than a paid run needs to reach the race selection, so a start that slipped through
    // would show by now.
    h->RunFor(2);
    EXPECT_EQ(UserManager::EnergyCount(), 2);
    EXPECT_EQ(menu()->CurrentStage, Stages::Start);
}

TEST_F(MainMenu, PaidEndlessChargesOnceAndRestartsTheWait) {
    StartMenu({.level = 20, .energy = 3, .sinceLastEndless = 3600, .loginDue = false});
    Tap("PlayEndless");
    ASSERT_TRUE(YesNoHandle::PopUpActive);
    Tap("YesButton");
    h->Frames(2);
    // The 3 energy go as soon as Yes is handled, before the coins have landed; the later check
    // finds the balance still at 0.
    EXPECT_EQ(UserManager::EnergyCount(), 0);
    // Its coins are flying: more taps neither ask nor charge.
    EXPECT_TRUE(menu()->endlessStarting());
    // Called directly, so the menu itself has to refuse while a start is under way, whatever may
    // cover the button on screen.
    menu()->ButtonClicked(menu()->PlayEndless.get());
    h->Frames(2);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    // Counted in mid-flight, while the coins are still taken from the pool.
    h->RunFor(0.3f);
    EXPECT_EQ(Pool::CountSpawned(CoinFlyAnimator::ENERGY_TEMPLATE), MainMenuHandler::ENDLESS_COIN_COUNT);
    h->RunFor(1.3f);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect);
    EXPECT_EQ(MatchManager::CurrentGameMode, MatchManager::GameType::Endless);
    EXPECT_EQ(UserManager::EnergyCount(), 0);
    // The stored time moves from an hour ago to now, so the wait for a free run begins again in
    // full.
    EXPECT_EQ(Prefs::Encrypted().GetLong(MainMenuHandler::LAST_ENDLESS_TIME_KEY, 0), StoreManager::GetEpochTime());
    EXPECT_FALSE(MainMenuHandler::EndlessIsFree);
    EXPECT_EQ(Credits("Button:PlayEndless"), 1u);
    EXPECT_EQ(analytics.Find(Analytics::PROGRESSION, "Endless Fight Started").size(), 1u);
}

TEST_F(MainMenu, FreeEndlessStartsWithoutAQuestionAndUsesUpTheFreeRun) {
    // With 1 energy a paid run would be out of reach, so reaching the race selection proves that
    // the free run was used.
    StartMenu({.level = 20, .energy = 1, .sinceLastEndless = 2 * 86400});
    // Both presses come before a frame has run, so the second has to be stopped by state the first
    // one set at once.
    menu()->ButtonClicked(menu()->PlayEndless.get());
    menu()->ButtonClicked(menu()->PlayEndless.get());
    h->Frames(2);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    // Far shorter than the paid start, as no coins fly first.
    h->RunFor(0.2f);
    EXPECT_EQ(menu()->CurrentStage, Stages::RaceSelect);
    EXPECT_EQ(UserManager::EnergyCount(), 1);
    EXPECT_FALSE(MainMenuHandler::EndlessIsFree);
    EXPECT_EQ(Credits("Button:PlayEndless"), 1u) << "a double tap started the run twice";
    EXPECT_EQ(Pool::CountSpawned(CoinFlyAnimator::ENERGY_TEMPLATE), 0);
}

TEST_F(MainMenu, LanguageButtonSwitchesBetweenEnglishAndTurkish) {
    StartMenu();
    using L = Localization::Language;
    // The third round shows that the button switches back and forth instead of stopping after one
    // cycle.
    for (L expected : {L::Turkish, L::English, L::Turkish}) {
        Tap("LanguageButton");
        EXPECT_EQ(LanguageSetting::LanguageToUse(), expected);
        EXPECT_EQ(menu()->LanguageSprite->textureName,
                  expected == L::English ? MenuArt::FLAG_EN : MenuArt::FLAG_TR);
    }
    // Asked without a name, so a custom event under whatever name would count.
    EXPECT_EQ(analytics.Find(Analytics::CUSTOM).size(), 0u) << "the language button sends no credit";
}

TEST_F(MainMenu, SideBarCreditOnlyWhenTheTabOpens) {
    StartMenu();
    Tap("SideMenuButton");
    EXPECT_TRUE(menu()->SideBarOpen);
    // Lets the tab finish opening, so that the second tap closes it; only the opening earns the
    // credit.
    h->RunFor(1.1f);
    Tap("SideMenuButton");
    EXPECT_FALSE(menu()->SideBarOpen);
    EXPECT_EQ(Credits("Button:SideBar"), 1u);
}

TEST_F(MainMenu, SoundAndMusicButtonsFlipStoreAndReportTheirNewState) {
    StartMenu();
    Tap("SoundButton");
    // The default passed in is 1, so reading 0 proves that the tap stored the setting.
    EXPECT_EQ(Prefs::Plain().GetInt("PlaySound", 1), 0);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.f);
    EXPECT_EQ(menu()->SoundIcon->textureName, MenuArt::SPEAKER_OFF);
    Tap("SoundButton");
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.f);
    Tap("MusicButton");
    EXPECT_EQ(Prefs::Plain().GetInt("PlayMusic", 1), 0);
    // Off survives the next menu start.
    Tap("SoundButton");
    // Reloads the scene in the same harness, so the volume of 0 has to come through a menu start
    // with the stored setting.
    ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.f);
    const auto sound = analytics.Find(Analytics::CUSTOM, "Button:SoundButton");
    // Three taps, off, on and off again, and the reload adds no credit of its own. Each event
    // carries the state after the tap.
    ASSERT_EQ(sound.size(), 3u);
    EXPECT_EQ(std::get<bool>(*sound[0]->Find("IsSoundOn")), false);
    EXPECT_EQ(std::get<bool>(*sound[1]->Find("IsSoundOn")), true);
    const auto music = analytics.Find(Analytics::CUSTOM, "Button:MusicButton");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(std::get<bool>(*music[0]->Find("IsMusicOn")), false);
}

TEST_F(MainMenu, FightButtonOpensOneVersusScreenAndTheMenuLeaves) {
    StartMenu();
    int versus = 0;
    // Stands in for the versus screen, so the test counts how often it is asked for.
    menu()->ShowVersusScreen = [&versus] { ++versus; };
    menu()->GoToState(Stages::RaceSelect);
    menu()->OpenFightButtonPanel(true, 0.5f);
    // The panel takes 0.5 s to open; the button is tapped after it has arrived.
    h->RunFor(0.6f);
    h->input().TapNamed("FightButton");
    h->input().TapNamed("FightButton");
    h->Frames(3);
    // A third press after the two taps: still one versus screen and one credit.
    menu()->ButtonClicked(menu()->FightButton.get());
    EXPECT_EQ(versus, 1);
    EXPECT_EQ(Credits("Button:FightButton"), 1u);
    h->RunFor(1.1f);
    EXPECT_FALSE(menuRef) << "the menu object is destroyed a second after the fight button";
}

TEST_F(MainMenu, FightButtonShakesOnOneScheduleHoweverOftenItOpens) {
    StartMenu();
    menu()->GoToState(Stages::RaceSelect);
    GameObject* button = menu()->FightButton->gameObject();
    // Opened, closed and opened again before the first shake is due.
    menu()->OpenFightButtonPanel(true, 0.5f);
    h->RunFor(0.7f);
    menu()->OpenFightButtonPanel(false, 0.5f);
    h->RunFor(0.7f);
    menu()->OpenFightButtonPanel(true, 0.5f);
    std::vector<float> shakes;
    bool shaking = false;
    const float opened = Time::time;
    // The condition returns false throughout, so this runs the full 6.5 s and serves to look at
    // each frame. A shake lasts several frames and is noted only where tweens first appear on the
    // button.
    h->RunUntil([&] {
        const bool now = Tweens::CountFor(button) > 0;
        if (now && !shaking) shakes.push_back(Time::time - opened);
        shaking = now;
        return false;
    }, 6.5f);
    // The first routine runs on: shakes 2 s and 5 s after the first opening.
    ASSERT_EQ(shakes.size(), 2u);
    EXPECT_NEAR(shakes[0], 2 - 1.4f, 0.05f);
    EXPECT_NEAR(shakes[1], 5 - 1.4f, 0.05f);
}

TEST_F(MainMenu, FightButtonLockHoldsThePanelUntilStartOrRaceSelect) {
    StartMenu();
    menu()->GoToState(Stages::RaceSelect);
    // Set after entering RaceSelect, as entering that stage clears the lock.
    menu()->FightButtonLocked = true;
    menu()->OpenFightButtonPanel(true, 0.5f);
    // While locked, the request to open is ignored and not remembered; after the unlock the panel
    // has to be asked for again.
    EXPECT_FALSE(menu()->FightButtonIsOpen);
    menu()->GoToState(Stages::Start);
    EXPECT_FALSE(menu()->FightButtonLocked);
    menu()->FightButtonLocked = true;
    menu()->GoToState(Stages::RaceSelect);
    EXPECT_FALSE(menu()->FightButtonLocked);
    menu()->OpenFightButtonPanel(true, 0.5f);
    EXPECT_TRUE(menu()->FightButtonIsOpen);
}

// Globals, because the event is subscribed to with a plain function; the test zeroes the count
// before subscribing.
int coolDownRaised = 0;
bool coolDownState = false;
void RecordCoolDown(bool open) {
    ++coolDownRaised;
    coolDownState = open;
}

TEST_F(MainMenu, CoolDownTapRaisesItsEventWithOrWithoutAMenu) {
    coolDownRaised = 0;
    // Built without StartMenu, as the first half needs a scene other than the menu.
    h = std::make_unique<FightHarness>();
    MainMenuHandler::SetCoolDownActive.Subscribe(&RecordCoolDown);
    ASSERT_TRUE(h->Load("Sandbox"));
    MainMenuHandler::OpenCoolDownTap(true);
    EXPECT_EQ(coolDownRaised, 1);
    EXPECT_TRUE(coolDownState);

    ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
    menu()->GoToState(Stages::RaceSelect);
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    ASSERT_NE(egg, nullptr);
    // Heat 0.5 asks to open and heat 1.0 asks to close, so the panel is seen to follow in both
    // directions.
    for (float heat : {0.5f, 1.0f}) {
        egg->SetCurrentHeat(heat);
        MainMenuHandler::OpenCoolDownTap(heat < 1);
        EXPECT_EQ(menu()->FightButtonIsOpen, heat < 1) << heat;
    }
    // One raise in the sandbox and two in the loop; the last was with false.
    EXPECT_EQ(coolDownRaised, 3);
    EXPECT_FALSE(coolDownState);
    // The event is static and would keep calling the recorder in later tests.
    MainMenuHandler::SetCoolDownActive.Unsubscribe(&RecordCoolDown);
}

}  // namespace
}  // namespace kav::test
