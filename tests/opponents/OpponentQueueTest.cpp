// The queue: its placeholders, taking the next opponent, the display roll
// and what the fight is told.

#include "PoolFixture.h"

#include "core/UserManager.h"
#include "fight/GameManager.h"

using namespace kav;
using namespace kav::test;

namespace {

// Follows the queue from its first placeholders to the moment a manager is gone.
// SelectRandomOpponent takes the front profile, makes it current and may put it back at the end,
// and the choice is passed to the fight through OpponentFacts. Events from the sign-in and from
// the match reach the pool without a direct call, so some tests only raise them. The fakes hold
// each request until the test answers it, which lets a test look at the state in between.
TEST_F(PoolTest, StartsWithAPlaceholderPerNameAndTellsTheFightTheFirst) {
    OpponentManager* pool = MakePool({"Deniz Kaya", "Mira Holt", "Emre Aksoy"});
    ASSERT_EQ(pool->OpponentList.size(), 3u);
    EXPECT_EQ(LocalsIn(*pool), 3);
    EXPECT_TRUE(pool->LocalsAreInside);
    const auto& first = pool->OpponentList.front();
    // The two pointers are the same: the first opponent is current from the start but still stands
    // in the queue, which keeps its three entries.
    EXPECT_EQ(pool->CurrentOpponent(), first);
    EXPECT_EQ(first->FirstName(), "Deniz");
    EXPECT_TRUE(OpponentFacts::chosen);
    EXPECT_EQ(OpponentFacts::FirstName, "Deniz");
    EXPECT_EQ(OpponentFacts::OpponentEggGuy(), first->OpponentEggGuy);
    EXPECT_EQ(OpponentFacts::Difficulty, first->Difficulty);
    EXPECT_EQ(OpponentFacts::ProfilePic, first->ProfilePic);
    // This is the seventh icon, index 6, so a list needs at least seven icons to have it.
    EXPECT_EQ(OpponentFacts::EndlessProfilePic, "TestIcon6");
    // The fight builds what the pool chose.
    EXPECT_EQ(GameManager::ChooseOpponentEgg(), first->OpponentEggGuy);
}

// With no names at all the pool makes one placeholder of its own, so there is a current opponent
// from the start.
TEST_F(PoolTest, AnEmptyListOfNamesStartsWithOneKavronaer) {
    OpponentManager* pool = MakePool({});
    ASSERT_EQ(pool->OpponentList.size(), 1u);
    EXPECT_EQ(pool->CurrentOpponent()->FullName, "Kavronaer");
    EXPECT_TRUE(pool->CurrentOpponent()->isLocalPlaceholder);
}

TEST_F(PoolTest, TheNextOpponentGoesBackOnlyIntoAShortQueue) {
    struct Case {
        int queue;
        std::size_t after;
        bool requeued;
        bool asksBackend;
    };
    // The need for more is judged after the profile is put back. From 7, six are left and the
    // return makes it 7 again, so nothing is asked; from 6 it ends at 6 and the backend is asked.
    const Case cases[] = {
        {13, 12, false, false},  // 12 left: not put back
        {12, 12, true, false},   // 11 left: put back at the end
        {7, 7, true, false},
        {6, 6, true, true},      // 6 or fewer: the backend is asked for more
        {1, 1, true, true},
    };
    for (const Case& c : cases) {
        OpponentManager* pool = MakePool(Names(c.queue));
        // A copy of the shared pointer keeps the profile alive and comparable after it has left
        // the queue.
        const auto front = pool->OpponentList.front();
        // The fake backend is shared by all turns, so only the growth of its list tells whether
        // this pool asked.
        const std::size_t requestsBefore = backend.requests().size();
        pool->SelectRandomOpponent();
        EXPECT_EQ(pool->CurrentOpponent(), front) << c.queue;
        EXPECT_EQ(pool->OpponentList.size(), c.after) << c.queue;
        EXPECT_EQ(pool->OpponentList.back() == front, c.requeued) << c.queue;
        EXPECT_EQ(backend.requests().size() > requestsBefore, c.asksBackend) << c.queue;
        GameObject::Destroy(pool->gameObject());
        Frames(1);
    }
}

TEST_F(PoolTest, ANewMatchTakesTheNextOpponentAsTheVersusScreenWould) {
    OpponentManager* pool = MakePool(Names(8));
    const auto second = pool->OpponentList[1];
    // Seven are left after this, so the first goes to the end and the second moves to the front.
    pool->SelectRandomOpponent();  // the first
    OpponentFacts::MatchOpponentWanted.Raise();
    EXPECT_EQ(pool->CurrentOpponent(), second);
    // Every placeholder made by Names has this first name; the pointer above and the egg below
    // tell which one was taken.
    EXPECT_EQ(OpponentFacts::FirstName, "Local");
    EXPECT_EQ(OpponentFacts::OpponentEggGuy(), second->OpponentEggGuy);
}

TEST_F(PoolTest, TheDisplayRollCyclesWithoutChangingTheQueue) {
    OpponentManager* pool = MakePool(Names(3));
    const auto queue = pool->OpponentList;
    // The roll begins at the second profile, since the first is already the current one, and wraps
    // round to index 0 after the last.
    EXPECT_EQ(pool->GetPlayerToShowOnly(), queue[1]);
    EXPECT_EQ(pool->GetPlayerToShowOnly(), queue[2]);
    EXPECT_EQ(pool->GetPlayerToShowOnly(), queue[0]);
    EXPECT_EQ(pool->OpponentList, queue);
    // SetOpponent takes the one shown out of the queue.
    pool->SetOpponent(queue[0]);
    EXPECT_EQ(pool->CurrentOpponent(), queue[0]);
    EXPECT_EQ(pool->OpponentList.size(), 2u);

    pool->OpponentList.clear();
    // An empty queue still gives a profile to show, but that profile is not added to the queue.
    auto shown = pool->GetPlayerToShowOnly();
    EXPECT_EQ(shown->FullName, "Kavronaer");
    EXPECT_TRUE(pool->OpponentList.empty());
}

TEST_F(PoolTest, ShuffleKeepsEveryProfileAndMovesThem) {
    OpponentManager* pool = MakePool(Names(20));
    auto list = pool->OpponentList;
    OpponentManager::Shuffle(list);
    auto sorted = list, original = pool->OpponentList;
    // Sorting both lists by pointer leaves only the question of whether they hold the same
    // profiles, so a lost or doubled one would show.
    std::sort(sorted.begin(), sorted.end());
    std::sort(original.begin(), original.end());
    EXPECT_EQ(sorted, original);
    // A shuffle could in principle return the old order, but the fixture's fixed seed makes the
    // outcome repeatable.
    EXPECT_NE(list, pool->OpponentList);
}

TEST_F(PoolTest, TheSignInOutcomeStartsThePull) {
    // The returned pointer is not needed: the pool itself listens for the sign-in events.
    MakePool(Names(3));
    UserManager::BackendSignedIn.Raise();
    ASSERT_EQ(GetPlayersRequests().size(), 1u);
    EXPECT_TRUE(randomUsers.requests().empty());
    UserManager::BackendSignInFailed.Raise();
    ASSERT_EQ(randomUsers.requests().size(), 1u);
    // A failed sign-in goes straight to the random users and asks for the full 20; the three
    // placeholders are not subtracted, unlike after a failed backend request.
    EXPECT_EQ(randomUsers.requests()[0].count, 20);
}

TEST_F(PoolTest, OnlyOneBackendRequestRunsAtATime) {
    OpponentManager* pool = MakePool(Names(3));
    pool->StartOpponentPull();
    // The second call is dropped, not saved for later: one request is all there is until the first
    // is answered.
    pool->StartOpponentPull();
    EXPECT_EQ(GetPlayersRequests().size(), 1u);
    EXPECT_TRUE(pool->UpdateInProgress);
    backend.Fail(0);
    // A failure must clear the flag too, or no later pull could start.
    EXPECT_FALSE(pool->UpdateInProgress);
    pool->StartOpponentPull();
    EXPECT_EQ(GetPlayersRequests().size(), 2u);
}

TEST_F(PoolTest, AGoneManagerIgnoresLateReplies) {
    OpponentManager* pool = MakePool(Names(3));
    pool->StartOpponentPull();
    // Both kinds of request are now open, so each reply handler is tested after the manager has
    // gone.
    pool->PullFromKestoDirectly();
    GameObject::Destroy(pool->gameObject());
    Frames(1);
    EXPECT_FALSE(OpponentFacts::chosen);
    backend.Succeed(0, PlayersReply(ManyPlayers(3)));
    randomUsers.Succeed(0, R"([{"userId":"a","userName":"A"}])");
    // Either reply would have led to requests for pictures if it had still been handled.
    EXPECT_TRUE(pictures.requests().empty());
}

}  // namespace
