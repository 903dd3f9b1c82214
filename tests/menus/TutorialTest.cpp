// The guided first fight, driven by taps at screen points and widget names:
// its steps and their texts, the taps that must do nothing, the pause that
// ends it, the real fight after a first run, the replay from the menu's help
// button, and what a tutorial fight must leave alone (heat, objectives).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "StartPathFixture.h"
#include "core/EggTypeManager.h"
#include "core/UserManager.h"
#include "fight/InputEggController.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuHandler.h"
#include "menus/TutorialManager.h"
#include "menus/UITutorialHelper.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"

namespace kav::test {
namespace {

using Part = UITutorialHelper::TutorialPart;

class Tutorial : public StartPathFixture {
protected:
    static UITutorialHelper* Helper() { return UITutorialHelper::Current(); }
    static Part Phase() { return Helper() ? Helper()->phase : Part::Done; }
    bool RunUntilPhase(Part p, float seconds = 8) {
        return h->RunUntil([p] { return Phase() == p && Helper()->FingerSprite.get() && Helper()->FingerSprite->activeSelf(); },
                           seconds);
    }
    /// The step's text as drawn now ("" when none is shown).
    static std::string Text() {
        UITutorialHelper* t = Helper();
        UiLabel* label = t ? t->TutorialLabel.get() : nullptr;
        if (!label || !label->isVisible()) return "";
        return label->text();
    }
    static bool Shows(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o && o->activeInHierarchy();
    }
    /// A tap at a canvas point (canvas units, origin at the centre).
    void TapCanvas(Vector2 at) {
        const Vector2 px = UiCanvas::ToScreen(at);
        h->input().Tap(px.x / static_cast<float>(h->options().screenWidth),
                       px.y / static_cast<float>(h->options().screenHeight));
        h->Frames(2);
    }
    Vector2 PlayerPosition() const { return h->player()->transform().position().xy(); }

    /// From the loading scene of a first start into the tutorial fight.
    void EnterTutorialFromLoading() {
        ASSERT_TRUE(RunUntilTappable("ClickToButton", 3));
        h->input().TapNamed("ClickToButton");
        ASSERT_TRUE(RunUntilScene(TutorialManager::TUTORIAL_SCENE, 0.5f));
        h->Frames(2);
        ASSERT_NE(Helper(), nullptr);
    }
    /// Both attacks of the steps: a jump on `side` (a screen fraction), then a
    /// tap on the opponent.
    void JumpThenAttack(float side) {
        h->input().Tap(side, 0.5f);
        h->Frames(2);
        ASSERT_TRUE(RunUntilPhase(Part::ClickToAttack, 2)) << static_cast<int>(Phase());
        EXPECT_EQ(Text(), "Tap to attack!");
        EXPECT_TRUE(h->player()->body()->isKinematic()) << "the egg waits in the air for the attack";
        TapCanvas(Helper()->TargetPosition);
        EXPECT_EQ(Phase(), Part::OnAttack);
        EXPECT_FALSE(h->player()->body()->isKinematic());
        EXPECT_EQ(Text(), "");
    }
    /// The whole lesson up to "Tap for menu".
    void RunStepsToTheMenuStep() {
        ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpForward));
        EXPECT_EQ(Text(), "Tap to jump right");
        JumpThenAttack(0.8f);
        ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpBack, 3));
        EXPECT_EQ(Text(), "Tap to jump left");
        JumpThenAttack(0.2f);
        ASSERT_TRUE(RunUntilPhase(Part::UserSuperPower, 3));
        EXPECT_EQ(Text(), "Use superpower!");
        EXPECT_FLOAT_EQ(h->player()->SuperComboFillPercent, 1) << "the power step fills the bar";
        ASSERT_TRUE(RunUntilTappable("SuperButton", 1.5f));
        h->input().TapNamed("SuperButton");
        h->Frames(2);
        EXPECT_EQ(Text(), "");
        ASSERT_TRUE(RunUntilPhase(Part::ClickToMenu, 6));
        EXPECT_EQ(Text(), "Tap for menu");
    }
    /// Pauses through the fight's pause button and answers the question.
    void PauseAndAnswerOk() {
        h->input().TapNamed("ExitButton");
        h->Frames(2);
        EXPECT_EQ(Phase(), Part::Done);
        EXPECT_FALSE(Shows("TutorialBlackOut"));
        EXPECT_FALSE(Shows("TutorialPointer"));
        EXPECT_FALSE(InputEggController::ControllerIsPaused);
        ASSERT_EQ(UiLookup::Find("NoButton").status, UiLookup::Status::Hidden) << "the tutorial's question has only Ok";
        h->input().TapNamed("YesButton");
        h->Frames(2);
    }

};

TEST_F(Tutorial, AFreshStartRunsEveryStepThenARealFightAndTheNextStartGoesToTheMenu) {
    ASSERT_TRUE(h->Load(LoadingScene::START_SCENE));
    ASSERT_TRUE(RunUntilScene(TutorialManager::SCENE_NAME, 0.5f));
    h->Frames(2);
    EXPECT_TRUE(TutorialManager::TutorialInAction);
    EnterTutorialFromLoading();
    EXPECT_TRUE(InputEggController::ControllerIsPaused) << "the steps take the taps, not the egg";

    // Until the finger is up, and on the wrong half, taps change nothing.
    ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpForward));
    const Vector2 before = PlayerPosition();
    h->input().Tap(0.2f, 0.5f);
    h->RunFor(0.5f);
    EXPECT_EQ(Phase(), Part::ClickToJumpForward);
    EXPECT_EQ(Text(), "Tap to jump right");
    EXPECT_NEAR(PlayerPosition().x, before.x, 0.05f);
    EXPECT_NEAR(PlayerPosition().y, before.y, 0.05f);

    RunStepsToTheMenuStep();
    EXPECT_FALSE(Prefs::Encrypted().HasKey(TutorialManager::TUTORIAL_DONE_KEY));

    PauseAndAnswerOk();
    // Stored and on disk the moment the tutorial ends: a kill now keeps it.
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
    EncryptedStore onDisk;
    ASSERT_TRUE(onDisk.OpenReadOnly(h->saveFolder()));
    EXPECT_TRUE(onDisk.GetBool(TutorialManager::TUTORIAL_DONE_KEY, false));

    // The versus screen rolls a real opponent and the arena loads again.
    ASSERT_TRUE(h->RunUntil([] { return SceneManager::GetActiveScene()->name().rfind("GameScene", 0) == 0 &&
                                        Singleton<GameManager>::TryInstance() && GameManager::GameInProgress; },
                            20));
    EXPECT_FALSE(TutorialManager::TutorialInAction);
    EXPECT_EQ(Helper(), nullptr);
    EXPECT_FALSE(InputEggController::ControllerIsPaused);

    // The next start of the game goes to the menu by itself.
    TutorialManager::ResetForTests();
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EXPECT_FALSE(TutorialManager::TutorialInAction);
    ASSERT_TRUE(RunUntilScene(MainMenuHandler::SCENE_NAME, 2));
}

TEST_F(Tutorial, AnAttackTapCountsOnlyCloserThan200CanvasUnitsToTheOpponent) {
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EnterTutorialFromLoading();
    ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpForward));
    h->input().Tap(0.8f, 0.5f);
    h->Frames(2);
    ASSERT_TRUE(RunUntilPhase(Part::ClickToAttack, 2));
    // Aside, toward the middle of the screen, where the clamp does not reach.
    const Vector2 target = Helper()->TargetPosition;
    const Vector2 inward = target.x > 0 ? Vector2{-1, 0} : Vector2{1, 0};
    // The opponent stands still, so the distance is the one tapped.
    Rigidbody* body = h->opponent()->body();
    body->SetKinematic(true);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
    h->RunFor(1.5f);  // and the camera has come to rest
    TapCanvas(Helper()->TargetPosition + inward * 201);
    h->RunFor(0.3f);
    EXPECT_EQ(Phase(), Part::ClickToAttack);
    EXPECT_TRUE(h->player()->body()->isKinematic());
    TapCanvas(Helper()->TargetPosition + inward * 199);
    EXPECT_EQ(Phase(), Part::OnAttack);
}

TEST_F(Tutorial, ATutorialFightAddsNoHeatAndCountsNoObjective) {
    EggGuyData* chosen = GameManager::ChoosenEggGuy();
    ASSERT_NE(chosen, nullptr);
    const float heatBefore = chosen->CurrentHeat();
    const int superUsesBefore = Prefs::Encrypted().GetInt("UseSuperPower", 0);
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EnterTutorialFromLoading();
    RunStepsToTheMenuStep();
    EXPECT_FLOAT_EQ(chosen->CurrentHeat(), heatBefore);
    EXPECT_EQ(Prefs::Encrypted().GetInt("UseSuperPower", 0), superUsesBefore)
        << "the power the tutorial asks for is no objective met";
}

TEST_F(Tutorial, PausingBetweenTheRoundStartAndTheFingerEndsItCleanly) {
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EnterTutorialFromLoading();
    ASSERT_TRUE(h->RunUntilRoundStarted());
    h->Frames(2);  // the pause button shows from the round's first frame on
    ASSERT_EQ(Helper()->FingerSprite.get(), nullptr) << "the round starts before the finger comes";
    h->input().TapNamed("ExitButton");
    h->Frames(2);
    EXPECT_EQ(Phase(), Part::Done);
    EXPECT_TRUE(Prefs::Encrypted().GetBool(TutorialManager::TUTORIAL_DONE_KEY, false));
    h->input().TapNamed("YesButton");
    h->Frames(2);
    // Past the moment the opening would have shown the pointer.
    h->RunFor(1.5f);
    EXPECT_FALSE(Shows("TutorialBlackOut"));
    EXPECT_FALSE(Shows("TutorialPointer"));
    EXPECT_FALSE(Shows("TutorialLabel"));
    EXPECT_FALSE(InputEggController::ControllerIsPaused);
}

TEST_F(Tutorial, LeavingTheArenaMidStepLeavesTheNextFightItsTaps) {
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EnterTutorialFromLoading();
    ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpForward));
    ASSERT_TRUE(InputEggController::ControllerIsPaused);
    TutorialManager::TutorialInAction = false;
    ASSERT_TRUE(h->Load("GameScene02"));
    EXPECT_FALSE(InputEggController::ControllerIsPaused);
    EXPECT_EQ(Helper(), nullptr);
}

TEST_F(Tutorial, TheHelpButtonReplaysItAndReturnsToTheMenuTwiceInARow) {
    Prefs::Encrypted().SetBool(TutorialManager::TUTORIAL_DONE_KEY, true);
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    ASSERT_TRUE(RunUntilScene(MainMenuHandler::SCENE_NAME, 2));
    for (int replay = 1; replay <= 2; ++replay) {
        SCOPED_TRACE(replay);
        ASSERT_TRUE(RunUntilTappable("HelpButton", 3)) << UiLookup::Find("HelpButton").why;
        h->input().TapNamed("HelpButton");
        ASSERT_TRUE(RunUntilScene(TutorialManager::SCENE_NAME, 0.5f));
        h->Frames(2);
        EXPECT_TRUE(TutorialManager::TutorialInAction) << "a replay runs even with the tutorial done";
        EnterTutorialFromLoading();
        ASSERT_TRUE(RunUntilPhase(Part::ClickToJumpForward));
        PauseAndAnswerOk();
        ASSERT_TRUE(RunUntilScene(MainMenuHandler::SCENE_NAME, 1));
        EXPECT_FALSE(TutorialManager::FromInGameTutorial) << "the replay is over";
        EXPECT_FALSE(TutorialManager::TutorialInAction);
        // Back from a fight the menu shows the races; the help button is on the title screen.
        ASSERT_TRUE(RunUntilTappable("BackButton", 3));
        h->input().TapNamed("BackButton");
        h->Frames(2);
    }
    EXPECT_EQ(managersMade, 1) << "the loading scene makes the managers once per process";
    // Loaded again outside a replay, the loading scene decides afresh.
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    EXPECT_FALSE(TutorialManager::TutorialInAction);
    EXPECT_EQ(managersMade, 1);
}

}  // namespace
}  // namespace kav::test
