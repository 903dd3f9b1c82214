// The fight scene manager through the harness: the arena's objects, the eggs
// it builds and dresses, the rise, the round start, the round clock, the
// first hit, endless opponents and the versus camera.

#include "fight/FightHarness.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/UserManager.h"
#include "fight/arena/ArenaLayout.h"
#include "fight/arena/FarmArena.h"
#include "fight/arena/IceFieldArena.h"
#include "platform/render/RgbaImage.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace kav::test {
namespace {

// The tests read the kinematic flag to tell an egg that is still held in place from one released
// into the fight. The rigidbody is used without a null check, so the egg must already carry one.
bool IsKinematic(EggController* egg) { return egg->gameObject()->GetComponent<Rigidbody>()->isKinematic(); }

// Only the "Full" child is searched, so a renderer under the "Broken" child can't be picked by
// mistake. The result is null when the egg has no "Full" child or no renderer below it.
MeshRenderer* Shell(EggController* egg) {
    Transform* full = egg->gameObject()->transform.Find("Full");
    return full ? full->gameObject()->GetComponentInChildren<MeshRenderer>(true) : nullptr;
}

EggTypeManager* Catalogue() { return Singleton<EggTypeManager>::Instance(); }

TEST(ArenaScene, BothArenasHaveAFloorWallsSpawnPointsAndTheFightManagers) {
    for (const char* scene : {"GameScene01", "GameScene02"}) {
        SCOPED_TRACE(scene);
        FightHarness h;
        // Loading has to succeed before anything else is looked up, and a failed ASSERT leaves the
        // whole test, so the second arena is then not tried.
        ASSERT_TRUE(h.Load(scene));
        EXPECT_NE(GameObject::FindWithTag("Ground"), nullptr);
        EXPECT_EQ(GameObject::FindAllWithTag("Border").size(), 2u);
        ASSERT_NE(h.fight(), nullptr);
        ASSERT_NE(h.match(), nullptr);
        // The player's spawn point is on the left of the screen: world +x.
        EXPECT_GT(h.fight()->SpawnPoint1->transform.position().x, 0);
        EXPECT_LT(h.fight()->SpawnPoint2->transform.position().x, 0);
        EXPECT_NE(Camera::main(), nullptr);
        // This is an ASSERT because the next line dereferences the camera. The camera starts
        // hidden and is switched through the event hub, as the last test of this file shows.
        ASSERT_TRUE(h.fight()->versusCamera);
        EXPECT_FALSE(h.fight()->versusCamera->activeSelf());
    }
}

TEST(ArenaScene, EveryPictureOfBothArenasPaints) {
    FightHarness h;  // registers the arenas' pictures
    for (const ArenaLayout& layout : {FarmArenaLayout(), IceFieldArenaLayout()}) {
        // Props and the floor may go without a texture, so their empty names are skipped. A
        // layer's name is taken as it is, which means a layer without a picture fails the load
        // below.
        std::vector<std::string> names;
        for (const auto& l : layout.layers) names.push_back(l.texture);
        for (const auto& p : layout.props)
            if (!p.texture.empty()) names.push_back(p.texture);
        if (!layout.floorTexture.empty()) names.push_back(layout.floorTexture);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            auto image = Resources::TryLoad<RgbaImage>(name);
            ASSERT_NE(image, nullptr);
            ASSERT_FALSE(image->Empty());
            // Something shows (glows and clouds are see-through, but not empty).
            int visible = 0;
            // Pixels are four bytes each, so starting at 3 and stepping by 4 visits the alpha
            // bytes only. More than a fiftieth of the picture must have alpha above 40: a 100 by
            // 100 image needs over 200 such pixels.
            for (size_t i = 3; i < image->pixels.size(); i += 4) visible += image->pixels[i] > 40;
            EXPECT_GT(visible, image->width * image->height / 50);
        }
    }
}

TEST(GameManagerRise, EggsRiseFromBelowTheirSpawnPointsAndTheRoundStartsAt3_5Seconds) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    EggController* player = h.player();
    EggController* opponent = h.opponent();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(player->gameObject()->name, "Egg Player");
    EXPECT_EQ(opponent->gameObject()->name, "Egg Opponent");
    EXPECT_TRUE(player->isUserEgg);
    EXPECT_FALSE(opponent->isUserEgg);

    const Vector3 spawn1 = h.fight()->SpawnPoint1->transform.position();
    const Vector3 spawn2 = h.fight()->SpawnPoint2->transform.position();
    // No frame is run by the test between the load and this check, so the eggs must already be
    // below their spawn points when Load returns.
    EXPECT_NEAR(player->transform().position().y, spawn1.y - GameManager::EGG_RISE_DEPTH, 1e-4f);
    EXPECT_NEAR(opponent->transform().position().y, spawn2.y - GameManager::EGG_RISE_DEPTH, 1e-4f);
    EXPECT_TRUE(IsKinematic(player));
    EXPECT_TRUE(IsKinematic(opponent));
    EXPECT_EQ(GameEventManager::GameStateCurrent(), GameEventManager::GameState::ApplicationOpened);

    // Nothing moves during the first second.
    h.RunFor(0.9f);
    EXPECT_NEAR(player->transform().position().y, spawn1.y - GameManager::EGG_RISE_DEPTH, 1e-4f);
    // Half way through the rise the egg is more than half way up (ease out).
    h.RunFor(1.25f);
    // The two runs add up to about 2.15 s. The height is measured from the buried start, and the
    // 0.6 bound tells an eased rise from a linear one, which would be near 0.5 here.
    const float risen = player->transform().position().y - (spawn1.y - GameManager::EGG_RISE_DEPTH);
    EXPECT_GT(risen, GameManager::EGG_RISE_DEPTH * 0.6f);
    EXPECT_LT(risen, GameManager::EGG_RISE_DEPTH);
    EXPECT_FALSE(GameManager::GameInProgress);

    // Just before 3.5 s the round has not started; just after it has.
    h.RunUntil([] { return Time::time >= 3.4f; });
    EXPECT_FALSE(GameManager::GameInProgress);
    // The wait began at 3.4 s, so a limit of 0.2 s fails a round that has not started by about 3.6
    // s.
    ASSERT_TRUE(h.RunUntilRoundStarted(0.2f));
    // 3.5 s after the manager started, two frames after the load was asked for.
    EXPECT_NEAR(Time::time, 3.5f, 3.5f / 60);
    EXPECT_EQ(GameEventManager::GameStateCurrent(), GameEventManager::GameState::GameRoundStarted);
    // Both eggs were kinematic through the rise; physics may move them only from the round start
    // on.
    EXPECT_FALSE(IsKinematic(player));
    EXPECT_FALSE(IsKinematic(opponent));
    EXPECT_NEAR(player->transform().position().x, spawn1.x, 1e-3f);
}

// It starts as true, the failing value, so the test also fails if the handler never runs.
bool progressSeenByMatchStarted = true;
void RecordProgressAtMatchStarted() { progressSeenByMatchStarted = GameManager::GameInProgress; }

TEST(GameManagerRise, MatchStartedHandlersRunBeforeTheRoundCountsAsInProgress) {
    FightHarness h;
    progressSeenByMatchStarted = true;
    // Subscribing before the load makes sure that the event can't be raised unheard.
    GameEventManager::MatchStarted.Subscribe(&RecordProgressAtMatchStarted);
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    GameEventManager::MatchStarted.Unsubscribe(&RecordProgressAtMatchStarted);
    EXPECT_FALSE(progressSeenByMatchStarted);
}

TEST(GameManagerDressing, EggsWearTheirCharactersAndOnlyTheOpponentIsTintedWhenBothAreTheSameEgg) {
    // The endless mode always sends the first game egg, which is also the
    // chosen egg of a fresh installation.
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    FightHarness h;
    ASSERT_TRUE(h.Load());
    EggGuyData* chosen = UserManager::ChoosenEggGuy();
    // This checks the premise: both sides wear the same egg only if the catalogue's first game egg
    // is the chosen one.
    ASSERT_EQ(Catalogue()->ListOfAllGameEggs.front(), chosen);
    EggController* player = h.player();
    EggController* opponent = h.opponent();
    EXPECT_EQ(player->SelectedEgg, chosen);
    EXPECT_EQ(opponent->SelectedEgg, chosen);

    for (EggController* egg : {player, opponent}) {
        MeshRenderer* shell = Shell(egg);
        ASSERT_NE(shell, nullptr);
        EXPECT_EQ(shell->material().mainTexture, chosen->TextureResourceName);
        EXPECT_EQ(egg->transformEggForMaterial.get(), shell);
        // The body's weight comes from the egg's race, not from the egg itself, so changing a race
        // changes every egg of it in the fight.
        EXPECT_FLOAT_EQ(egg->gameObject()->GetComponent<Rigidbody>()->mass(), chosen->Race->Weight);
        // The broken shell is already attached with its pieces, but stays inactive while the egg
        // is whole.
        Transform* broken = egg->gameObject()->transform.Find("Broken");
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(broken->gameObject()->activeSelf());
        EXPECT_GT(broken->childCount(), 0);
    }
    // White on the player's shell means no tint. Tinting both eggs would leave them looking alike.
    EXPECT_EQ(Shell(opponent)->material().color, h.fight()->SameEggOpponentColor);
    EXPECT_EQ(Shell(player)->material().color, Color::White());
}

TEST(GameManagerDressing, AnOpponentOfAnotherCharacterIsNotTinted) {
    FightHarness h;
    EggTypeManager* catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    // Choose an egg no level-1 opponent can bring.
    EggGuyData* rare = catalogue->ListOfAllEggsTotal.back();
    // The choice must be made before the load, because the eggs are built and dressed there.
    UserManager::SetChoosenEggGuy(rare);
    ASSERT_TRUE(h.Load());
    // If the opponent came as the same egg it would rightly be tinted, so the colour check below
    // needs this to hold first.
    ASSERT_NE(h.opponent()->SelectedEgg, rare);
    EXPECT_EQ(h.player()->SelectedEgg, rare);
    EXPECT_EQ(Shell(h.opponent())->material().color, Color::White());
}

TEST(GameManagerDressing, TheTutorialFightsTheFifthGameEggAgainstTheFirst) {
    TutorialManager::TutorialInAction = true;
    FightHarness h;
    ASSERT_TRUE(h.Load());
    // The list counts from zero, so index 4 is the fifth egg.
    EXPECT_EQ(h.player()->SelectedEgg, Catalogue()->ListOfAllGameEggs[4]);
    EXPECT_EQ(h.opponent()->SelectedEgg, Catalogue()->ListOfAllGameEggs[0]);
}

TEST(GameManagerStart, AMissingEggAtRoundStartLogsAndGoesBackToTheMenu) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    // The egg goes after the load but before the start at 3.5 s, so the loss is met at the round
    // start and not while the eggs are built.
    GameObject::Destroy(h.opponent()->gameObject());
    h.RunFor(3.6f);
    EXPECT_TRUE(Log::CapturedContains("EggControlStart has null eggs"));
    EXPECT_FALSE(GameManager::GameInProgress);
    EXPECT_EQ(GameEventManager::GameStateCurrent(), GameEventManager::GameState::ApplicationOpened);
    // "MainMenu01" was asked for (it is not registered in this build of the harness).
    EXPECT_TRUE(Log::CapturedContains("MainMenu01"));
}

TEST(GameManagerClock, TheClockRunsOnGameTimeOnlyWhileTheRoundIsInProgress) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    // Two seconds end within the rise, so the clock must still be full.
    h.RunFor(2);
    EXPECT_FLOAT_EQ(GameManager::TimeReaminingForEndOfRound(), GameManager::TIME_ROUND);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    // Elapsed time is taken from the game clock and not assumed to be 10 s, because a run stops on
    // a whole frame.
    const float startedAt = Time::time;
    h.RunFor(10);
    EXPECT_NEAR(GameManager::TimeReaminingForEndOfRound(), GameManager::TIME_ROUND - (Time::time - startedAt), 0.05f);
}

// The frame's game time as the engine computes it for the next frame.
float NextFrameDelta(const FightHarness& h) {
    // The limit applies before the time scale. A 0.5 s frame with a 0.1 s limit at half speed
    // gives 0.05 s; scaling first would give 0.1 s.
    return std::min(h.options().frameTime, Time::maximumDeltaTime) * Time::timeScale;
}

TEST(GameManagerClock, AFrameThatTakesTheClockExactlyToZeroEndsTheRound) {
    struct Case {
        const char* name;
        float extra;  // clock left beyond the next frame's time
        bool ends;
    };
    for (Case c : {Case{"exactly to zero", 0, true}, Case{"past zero", -0.001f, true}, Case{"a little left", 0.001f, false}}) {
        SCOPED_TRACE(c.name);
        FightHarness h;
        ASSERT_TRUE(h.Load());
        ASSERT_TRUE(h.RunUntilRoundStarted());
        // The coming frame uses up exactly its own delta, so what is left is `extra`: 0, -0.001 or
        // 0.001.
        h.fight()->timeRemainig = NextFrameDelta(h) + c.extra;
        h.Frame();
        EXPECT_EQ(!GameManager::GameInProgress, c.ends);
        // A clock that overshoots must read exactly 0, not -0.001.
        if (c.ends) EXPECT_EQ(h.fight()->timeRemainig, 0);
        else EXPECT_GT(h.fight()->timeRemainig, 0);
    }
}

TEST(GameManagerClock, TheEndlessModeAndTheTutorialHaveNoClock) {
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "endless");
        if (tutorial) TutorialManager::TutorialInAction = true;
        else MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
        FightHarness h;
        ASSERT_TRUE(h.Load());
        ASSERT_TRUE(h.RunUntilRoundStarted());
        // Twenty seconds would take a plain amount off a running clock, so an unchanged value
        // shows that it stands still.
        h.RunFor(20);
        EXPECT_FLOAT_EQ(h.fight()->timeRemainig, GameManager::TIME_ROUND);
    }
}

TEST(GameManagerFirstHit, OnlyTheFirstClaimOfARoundCountsAndOnlyThePlayersIsCounted) {
    {
        FightHarness h;
        ASSERT_TRUE(h.Load());
        GameManager* fight = h.fight();
        // The opponent's claim succeeds and uses up the round's first hit without adding to the
        // player's count. The player's later claim is then refused and not counted either.
        EXPECT_TRUE(fight->CheckFirstHit(false));
        EXPECT_EQ(MatchManager::FirstHitCount, 0);
        EXPECT_FALSE(fight->CheckFirstHit(true));
        EXPECT_EQ(MatchManager::FirstHitCount, 0);
    }
    FightHarness h;  // a new scene life
    ASSERT_TRUE(h.Load());
    EXPECT_TRUE(h.fight()->CheckFirstHit(true));
    EXPECT_EQ(MatchManager::FirstHitCount, 1);
    EXPECT_FALSE(h.fight()->CheckFirstHit(true));
    EXPECT_EQ(MatchManager::FirstHitCount, 1);
}

TEST(GameManagerEndless, ANewOpponentIsDrawnWithinTheLevelAllowanceAndReleasedAfterThePop) {
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    // The allowance is an upper bound on the drawn egg's required level. Drawing six times gives
    // an egg above it more chances to show up.
    const int allowance = ObjManager::CurrentLevel() + GameManager::ENDLESS_LEVEL_ALLOWANCE;
    for (int i = 0; i < 6; ++i) {
        // The old egg is remembered to prove that a different object took its place, and to
        // destroy it at the end of the pass, since spawning leaves it alone.
        GameObject* before = h.fight()->EggObjectOpponent.get();
        h.fight()->SpawnNewSurvivalEgg(0);
        EggController* next = h.opponent();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->gameObject(), before);
        EXPECT_FALSE(next->isUserEgg);
        EXPECT_LE(next->SelectedEgg->MinLvlRequared, allowance);
        EXPECT_TRUE(IsKinematic(next));
        // The two runs stop 0.1 s before and 0.1 s after the end of the pop, so they bracket the
        // moment when the egg is released.
        h.RunFor(GameManager::EggPopDuration - 0.1f);
        EXPECT_TRUE(IsKinematic(next));
        h.RunFor(0.2f);
        EXPECT_FALSE(IsKinematic(next));
        if (before) GameObject::Destroy(before);
    }
}

TEST(GameManagerVersusCamera, TheHubShowsAndHidesTheVersusCamera) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    GameObject* versus = h.fight()->versusCamera.get();
    ASSERT_NE(versus, nullptr);
    // No frame is run before the check, so the handler must switch the camera within the trigger
    // call itself.
    GameEventManager::TriggerSetEnableVersusCamera(true);
    EXPECT_TRUE(versus->activeSelf());
    GameEventManager::TriggerSetEnableVersusCamera(false);
    EXPECT_FALSE(versus->activeSelf());
}

}  // namespace
}  // namespace kav::test
