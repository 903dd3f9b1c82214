/*
 * Checks the static triggers that announce the course of a match: what each one changes besides
 * raising its event, and when it holds the event back. A probe subscribes to an event, a trigger
 * is called, and the probe's record is compared with the static state in GameEventManager,
 * GameManager and MatchManager. That state outlives a single test, so the fixture resets it
 * afterwards. Each test also unsubscribes its probes, which are local objects the static events
 * would otherwise still point to.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameEventManager.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"

using namespace kav;
using State = GameEventManager::GameState;

namespace {
struct Probe {
    std::vector<State> seen;
    int count = 0;
    // Reads the state from inside the raise, so what it records depends on whether the trigger
    // changed the state before or after calling its listeners.
    void OnState() { seen.push_back(GameEventManager::GameStateCurrent()); }
    void OnAny() { ++count; }
};

class Hub : public ::testing::Test {
protected:
    void TearDown() override {
        GameEventManager::ResetForTests();
        GameManager::GameInProgress = false;
        MatchManager::PerfectHitCount = 0;
    }
};
}  // namespace

TEST_F(Hub, RoundTriggersChangeTheStateBeforeRaising) {
    Probe p;
    GameEventManager::MatchStarted.Subscribe(&p, &Probe::OnState);
    GameEventManager::MatchEnd.Subscribe(&p, &Probe::OnState);
    GameEventManager::TriggerApplicationOpen();
    GameEventManager::TriggerRoundStarted();
    GameEventManager::TriggerRoundOver();
    EXPECT_EQ(p.seen, (std::vector<State>{State::GameRoundStarted, State::GameRoundOver}));
    GameEventManager::MatchStarted.Unsubscribe(&p, &Probe::OnState);
    GameEventManager::MatchEnd.Unsubscribe(&p, &Probe::OnState);
}

TEST_F(Hub, ASecondApplicationOpenKeepsTheInstanceAndResetsTheState) {
    GameEventManager::TriggerApplicationOpen();
    GameEventManager* first = GameEventManager::instance();
    GameEventManager::TriggerRoundStarted();
    // The state was GameRoundStarted just before this call, so ApplicationOpened afterwards shows
    // a real reset and not a value left from the first call.
    GameEventManager::TriggerApplicationOpen();
    EXPECT_EQ(GameEventManager::instance(), first);
    EXPECT_EQ(GameEventManager::GameStateCurrent(), State::ApplicationOpened);
}

TEST_F(Hub, SuperBarFinishUserNeedsARoundInProgressButTheOpponentsDoesNot) {
    Probe user, opp;
    GameEventManager::SuperBarFinishUser.Subscribe(&user, &Probe::OnAny);
    GameEventManager::SuperBarFinishOpponent.Subscribe(&opp, &Probe::OnAny);
    // Both triggers run under the same flag, so the differing counts come from the triggers
    // themselves and not from the setup.
    GameManager::GameInProgress = false;
    GameEventManager::TriggerSuperBarFinishUser();
    GameEventManager::TriggerSuperBarFinishOpponent();
    EXPECT_EQ(user.count, 0);
    EXPECT_EQ(opp.count, 1);
    GameManager::GameInProgress = true;
    GameEventManager::TriggerSuperBarFinishUser();
    EXPECT_EQ(user.count, 1);
    GameEventManager::SuperBarFinishUser.Unsubscribe(&user, &Probe::OnAny);
    GameEventManager::SuperBarFinishOpponent.Unsubscribe(&opp, &Probe::OnAny);
}

TEST_F(Hub, AssKickCountsAPerfectHitWithOrWithoutListeners) {
    // Nobody is subscribed yet. The hit must still be counted, so the counting can't depend on the
    // event having a listener.
    GameEventManager::TriggerAssKick();
    EXPECT_EQ(MatchManager::PerfectHitCount, 1);
    Probe p;
    GameEventManager::AssKick.Subscribe(&p, &Probe::OnAny);
    GameEventManager::TriggerAssKick();
    EXPECT_EQ(p.count, 1);
    EXPECT_EQ(MatchManager::PerfectHitCount, 2);
    GameEventManager::AssKick.Unsubscribe(&p, &Probe::OnAny);
}
