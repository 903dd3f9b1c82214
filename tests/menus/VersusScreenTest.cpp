// The versus screen through the fight harness: the rolling opponent card and
// its timing on a queue of three profiles, a second opening, the arena it
// loads, and the match that follows fighting the opponent the roll showed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "core/EggTypeManager.h"
#include "core/OpponentFacts.h"
#include "menus/FightExits.h"
#include "menus/FightSearcherLink.h"
#include "menus/VersusCardHandler.h"
#include "menus/VersusLayout.h"
#include "menus/VersusMainHandler.h"
#include "opponents/OpponentHolder.h"
#include "opponents/OpponentManager.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

// These tests open the versus screen in a harness and follow its roll by polling the screen's
// counters frame by frame. The fixture replaces the opponent pool's queue with a known one, so the
// profile the roll stops on can be worked out beforehand. Arena switches are counted through the
// sceneLoaded event into this variable, which the fixture zeroes for each test. VersusAfterAMatch
// reuses the setup from an arena scene and follows the shown opponent into the fight.
int scenesLoaded = 0;
// The parameter is there to fit the event. A plain function lets TearDown unsubscribe by the same
// address.
void CountSceneLoad(std::string) { ++scenesLoaded; }

class Versus : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load(scene()));
        pool = Singleton<OpponentManager>::TryInstance();
        ASSERT_NE(pool, nullptr);
        // Three profiles, each with its own egg, and nothing arriving online.
        EggTypeManager* catalogue = EggTypeManager::TryInstance();
        pool->OpponentList = {OpponentHolder::Full("Ana Three", 3, &catalogue->EggRace[5].GuyList[1], ""),
                              OpponentHolder::Full("Bora Seven", 7, &catalogue->EggRace[6].GuyList[2], ""),
                              OpponentHolder::Full("Cem Nine", 9, &catalogue->EggRace[4].GuyList[0], "")};
        pool->lastIndex = 0;
        pool->UpdateInProgress = true;
        // Zeroed after the fixture's own Load, so only scenes the test itself causes are counted.
        scenesLoaded = 0;
        SceneManager::sceneLoaded.Subscribe(&CountSceneLoad);
    }
    void TearDown() override {
        SceneManager::sceneLoaded.Unsubscribe(&CountSceneLoad);
        h.reset();
    }
    // Lets a derived fixture start elsewhere while keeping the same SetUp.
    virtual const char* scene() const { return "Sandbox"; }

    std::unique_ptr<FightHarness> h;
    OpponentManager* pool = nullptr;
};

TEST_F(Versus, TheCardRollsNineTimesSlowingDownAndStopsOnTheTenthProfileShown) {
    VersusMainHandler* screen = VersusLayout::OpenFresh();
    const float opened = Time::time;
    // The opening took the front of the queue; the roll hands out the
    // profiles after it in turn, ten times.
    const std::vector<std::shared_ptr<OpponentHolder>> queue = pool->OpponentList;
    // Worked out on a copy, because the opponent leaves the pool's list when the roll stops. With
    // lastIndex at 1, for example, (1 + 10) % 3 = 2 picks the third profile.
    const std::shared_ptr<OpponentHolder> tenth = queue[static_cast<std::size_t>((pool->lastIndex + 10) % 3)];

    std::vector<float> changes;
    ASSERT_TRUE(h->RunUntil([&] {
        // Checked once per frame, so each recorded time can be late by up to about a frame; the
        // tolerances below allow for that.
        if (screen->rollChanges() > static_cast<int>(changes.size())) changes.push_back(Time::time);
        return screen->rollStopped();
    }, 6));
    const float stopped = Time::time - opened;
    ASSERT_EQ(changes.size(), 9u);
    // Each wait is 1.15 times the one before, starting from the 0.23 s ahead of the first change:
    // 0.23 * 1.15 = 0.2645. Nine changes have eight waits between them.
    const float waits[] = {0.2645f, 0.30417f, 0.3498f, 0.40227f, 0.46261f, 0.532f, 0.6118f, 0.70358f};
    const float frame = h->options().frameTime;
    for (std::size_t i = 0; i + 1 < changes.size(); ++i)
        EXPECT_NEAR(changes[i + 1] - changes[i], waits[i], 1.5f * frame) << "wait after change " << i + 1;
    EXPECT_NEAR(changes.front() - opened, 0.5f + 0.23f, 2.5f * frame);
    // 0.73 s to the first change plus 3.63 s of waits gives about 4.36 s. The roll stops with the
    // ninth change; one more wait of 0.81 s would overshoot the upper bound, which leaves room for
    // frame rounding.
    EXPECT_GT(stopped, 4.3f);
    EXPECT_LT(stopped, 4.55f);

    EXPECT_EQ(screen->stoppedOn(), tenth);
    EXPECT_EQ(pool->CurrentOpponent(), tenth);
    EXPECT_EQ(std::count(pool->OpponentList.begin(), pool->OpponentList.end(), tenth), 0)
        << "the opponent leaves the queue";
    EXPECT_TRUE(screen->EnemyRaceSprite->gameObject()->activeInHierarchy());
    EXPECT_EQ(screen->EnemyRaceSprite->textureName, tenth->OpponentEggGuy->Race->RaceProfileImageName);
    // The main card on top shows the opponent; ten more lie under it, the last at 41 + 10.
    EXPECT_EQ(screen->enemyCardCount(), 11);
    EXPECT_EQ(screen->lastEnemyCardIndex, VersusMainHandler::FIRST_ENEMY_CARD_INDEX + 10);
    // Child 0 is the main card and child 10 the last of those under it; the greater panel depth is
    // drawn on top.
    const auto* main = screen->EnemyCardPlace->transform.GetChild(0)->gameObject();
    EXPECT_EQ(main->GetComponent<VersusCardHandler>()->NameLabel->text(), tenth->FirstName());
    EXPECT_GT(main->GetComponent<UiPanel>()->depth,
              screen->EnemyCardPlace->transform.GetChild(10)->gameObject()->GetComponent<UiPanel>()->depth);
}

TEST_F(Versus, OpeningAgainClearsTheFirstOpeningsCardsAndCalls) {
    VersusMainHandler* screen = VersusLayout::OpenFresh();
    ASSERT_EQ(FightSearcherLink::VersusHandle.get(), screen);
    h->RunFor(2);
    // By 2 s four changes have come, at about 0.73, 0.99, 1.30 and 1.65 s, so the second opening
    // interrupts a roll in progress.
    ASSERT_GT(screen->enemyCardCount(), 3);
    ASSERT_TRUE(FightSearcherLink::OpenVersusScreen());
    // Read before another frame runs: the cards must be gone when the call returns, or the new
    // roll would count on from the old ones.
    EXPECT_EQ(screen->enemyCardCount(), 0);
    EXPECT_EQ(screen->lastEnemyCardIndex, VersusMainHandler::FIRST_ENEMY_CARD_INDEX);
    // The first opening would have switched to the arena at 8.4 s.
    h->RunFor(7);
    // 9 s after the first opening but only 7 s after the second, so a load counted here can only
    // belong to the first.
    EXPECT_EQ(scenesLoaded, 0) << "a call of the first opening ran";
    EXPECT_TRUE(screen->rollStopped());
    EXPECT_EQ(screen->rollChanges(), 9) << "two rolls ran at once";
    EXPECT_EQ(screen->enemyCardCount(), 11);
    // Brings the second opening to 8.6 s, past its own switch at 8.4 s.
    h->RunFor(1.6f);
    EXPECT_EQ(scenesLoaded, 1);
    const std::string arena = SceneManager::GetActiveScene()->name();
    // The arena depends on the clock, so either one is right here.
    EXPECT_TRUE(arena == "GameScene01" || arena == "GameScene02") << arena;
}

TEST(VersusArena, TheArenaFollowsTheParityOfTheWholeSeconds) {
    const struct {
        int seconds;
        const char* arena;
    } cases[] = {{0, "GameScene01"}, {1, "GameScene02"}, {2, "GameScene01"}, {7, "GameScene02"}, {120, "GameScene01"}};
    // ArenaFor gives a C string, so the characters are compared, not the pointers.
    for (const auto& c : cases) EXPECT_STREQ(VersusMainHandler::ArenaFor(c.seconds), c.arena) << c.seconds;
}

TEST_F(Versus, TheLinkNamesTheLastScreenMadeUntilThatOneIsDestroyed) {
    VersusMainHandler* first = VersusLayout::AddTo();
    VersusMainHandler* second = VersusLayout::AddTo();
    EXPECT_EQ(FightSearcherLink::VersusHandle.get(), second);
    // Destroying the parent takes the whole screen with it; the frame that follows lets this take
    // effect before the link is read.
    GameObject::Destroy(first->transform().parent()->gameObject());
    h->Frame();
    EXPECT_EQ(FightSearcherLink::VersusHandle.get(), second) << "the older screen's end cleared the newer link";
    GameObject::Destroy(second->transform().parent()->gameObject());
    h->Frame();
    // With no screen left, opening reports false.
    EXPECT_FALSE(FightSearcherLink::OpenVersusScreen());
}

// Starts in an arena, so the versus screen is opened from a fight scene and the arena counted
// later is the next one.
class VersusAfterAMatch : public Versus {
    const char* scene() const override { return "GameScene01"; }
};

TEST_F(VersusAfterAMatch, TheOpponentFoughtIsTheOneTheRollStoppedOn) {
    // What the end screen's next-fight button does.
    FightExits::StartNextMatch();
    VersusMainHandler* screen = FightSearcherLink::VersusHandle.get();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(h->RunUntil([&] { return screen->rollStopped(); }, 6));
    // The shared pointer keeps the profile alive after it has left the queue and the scene has
    // changed.
    const std::shared_ptr<OpponentHolder> shown = screen->stoppedOn();
    // Without this, a fight that simply took the front of the queue would pass the checks below as
    // well.
    ASSERT_NE(pool->OpponentList.front(), shown) << "the queue's next would be someone else";
    // The screen belongs to the scene being left, so it is not used from here on.
    ASSERT_TRUE(h->RunUntil([] { return scenesLoaded > 0; }, 6));
    ASSERT_TRUE(h->RunUntilRoundStarted());
    EXPECT_EQ(pool->CurrentOpponent(), shown);
    ASSERT_NE(h->opponent(), nullptr);
    EXPECT_EQ(h->opponent()->SelectedEgg, shown->OpponentEggGuy);
    EXPECT_EQ(OpponentFacts::FirstName, shown->FirstName());
}

}  // namespace
}  // namespace kav::test
