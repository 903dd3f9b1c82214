// The fight's pause and the exit question through the fight harness and the
// scene's real question dialog: what pauses (the pause button, the back key,
// the window losing focus or going to the background, only while a round
// runs), the clock while the question is up, one question however often the
// back key is pressed, and the answer.

#include <gtest/gtest.h>

#include <memory>

#include "../fight/FightHarness.h"
#include "core/FightFacts.h"
#include "fight/InGameEffectManager.h"
#include "menus/ExitToMainMenuHelper.h"
#include "menus/YesNoHandle.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiButton.h"

namespace kav::test {
namespace {

int matchesStarted = 0;
void CountMatchStart() { ++matchesStarted; }

class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        matchesStarted = 0;
        h = std::make_unique<FightHarness>();
        MatchManager::GameStarted.Subscribe(&CountMatchStart);
        ASSERT_TRUE(h->Load());
    }
    void TearDown() override {
        MatchManager::GameStarted.Unsubscribe(&CountMatchStart);
        h.reset();
    }
    static ExitToMainMenuHelper* helper() { return Singleton<ExitToMainMenuHelper>::TryInstance(); }
    static bool QuestionUp() { return UiLookup::Find("NoButton").status == UiLookup::Status::Found; }
    // Runs until the question's buttons can be tapped (the dialog shows them at once).
    void Settle() { h->Frames(3); }
    void ExpectPausedClock() {
        EXPECT_TRUE(helper()->isPaused);
        EXPECT_FLOAT_EQ(Time::timeScale, ExitToMainMenuHelper::PAUSE_TIMESCALE);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, InGameEffectManager::InitialFixedDeltaTime *
                                                  ExitToMainMenuHelper::PAUSE_TIMESCALE /
                                                  InGameEffectManager::INITIAL_TIMESCALE);
    }
    void Answer(const char* button) {
        h->input().TapNamed(button);
        h->Frames(3);
    }

    std::unique_ptr<FightHarness> h;
};

TEST_F(Pause, EachWayToPauseAsksTheExitQuestionWhileARoundRunsAndNoResumesAtTheFightsSpeed) {
    ASSERT_TRUE(h->RunUntilRoundStarted());
    struct Way {
        const char* what;
        std::function<void(ScriptedInput&)> press;
    };
    const Way ways[] = {
        {"the back key", [](ScriptedInput& in) { in.PressKey(Key::Escape); }},
        {"the pause button", [](ScriptedInput& in) { in.TapNamed("ExitButton"); }},
        {"focus lost", [](ScriptedInput&) { Engine::Get().PostAppEvent(AppEvent::FocusLost); }},
        {"to the background", [](ScriptedInput&) { Engine::Get().PostAppEvent(AppEvent::WillEnterBackground); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.press(h->input());
        Settle();
        ExpectPausedClock();
        EXPECT_TRUE(QuestionUp());
        EXPECT_TRUE(YesNoHandle::PopUpActive);
        Answer("NoButton");
        EXPECT_FALSE(helper()->isPaused);
        EXPECT_FALSE(YesNoHandle::PopUpActive);
        EXPECT_FLOAT_EQ(Time::timeScale, InGameEffectManager::INITIAL_TIMESCALE);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime, InGameEffectManager::InitialFixedDeltaTime);
        EXPECT_TRUE(GameManager::GameInProgress);
        Engine::Get().PostAppEvent(AppEvent::FocusGained);
        Engine::Get().PostAppEvent(AppEvent::DidEnterForeground);
        h->Frames(2);
    }
}

TEST_F(Pause, NothingPausesBeforeTheRoundStartsOrOnceTheMatchIsOver) {
    // Before the round: the eggs still rise.
    h->input().PressKey(Key::Escape);
    Engine::Get().PostAppEvent(AppEvent::FocusLost);
    h->Frames(3);
    EXPECT_FALSE(helper()->isPaused);
    EXPECT_FALSE(YesNoHandle::PopUpActive);

    // The deciding round is over: the end screen shows, and the back key does nothing.
    ASSERT_TRUE(h->RunUntilRoundStarted());
    h->match()->Player1WinCount = 1;
    h->fight()->timeRemainig = 0.001f;
    h->Frame();
    ASSERT_TRUE(h->match()->toReset);
    h->RunFor(MatchManager::ROUND_END_DELAY + 1);
    h->input().PressKey(Key::Escape);
    h->Frames(3);
    EXPECT_FALSE(helper()->isPaused);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
}

TEST_F(Pause, PressingTheBackKeyAgainAndAgainNeverStacksQuestions) {
    ASSERT_TRUE(h->RunUntilRoundStarted());
    Log::StartCapture();
    for (int i = 0; i < 4; ++i) {
        h->input().PressKey(Key::Escape);
        h->Frames(2);
    }
    // The dialog's backdrop covers the pause button; a press that reached it
    // (a second finger) would not ask again either.
    EXPECT_EQ(UiLookup::Find("ExitButton").status, UiLookup::Status::Hidden);
    helper()->ExitButton->OnUiPress(true);
    helper()->ExitButton->OnUiPress(false);
    h->Frames(2);
    ExpectPausedClock();
    // One question was asked: one answer closes it, and nothing is left behind it.
    int asked = 0;
    for (const std::string& line : Log::Captured()) asked += line.find("Fight paused") != std::string::npos;
    EXPECT_EQ(asked, 1);
    Answer("NoButton");
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FALSE(QuestionUp());
    EXPECT_FALSE(helper()->isPaused);
    h->RunFor(1);
    EXPECT_FALSE(YesNoHandle::PopUpActive);
    EXPECT_FLOAT_EQ(Time::timeScale, InGameEffectManager::INITIAL_TIMESCALE);
}

TEST_F(Pause, PausingDuringTheSlowMotionResumesAtTheSpeedThatWasRunning) {
    ASSERT_TRUE(h->RunUntilRoundStarted());
    InGameEffectManager::startSlowMotionEffect();
    h->Frames(12);
    const float running = Time::timeScale;
    const float step = Time::fixedDeltaTime;
    ASSERT_LT(running, InGameEffectManager::INITIAL_TIMESCALE);
    ASSERT_GT(running, InGameEffectManager::SLOWMOTION_TIMESCALE);
    h->input().PressKey(Key::Escape);
    h->Frames(30);
    // The slow motion holds still while the question is up.
    ExpectPausedClock();
    Answer("NoButton");
    // Three frames after the answer the slow motion has gone on from where it stood.
    EXPECT_LT(Time::timeScale, running);
    EXPECT_GT(Time::timeScale, running - 4 * h->options().frameTime * InGameEffectManager::multiplierToSlowMotion * running);
    EXPECT_LT(Time::fixedDeltaTime, step);
}

TEST_F(Pause, YesLeavesTheMatchForTheMainMenu) {
    ASSERT_TRUE(h->RunUntilRoundStarted());
    matchesStarted = 0;
    Log::StartCapture();
    h->input().PressKey(Key::Escape);
    Settle();
    Answer("YesButton");
    EXPECT_FALSE(FightFacts::GamePaused);
    ASSERT_TRUE(h->RunUntil([] { return SceneManager::GetActiveScene()->name() == "MainMenu01"; }, 5));
    EXPECT_TRUE(Log::CapturedContains("Match abandoned in round 1"));
    EXPECT_EQ(matchesStarted, 0);
}

}  // namespace
}  // namespace kav::test
