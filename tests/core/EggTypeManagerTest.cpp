// Building the catalogue, ownership and unlocking, lookups, the show egg,
// preloading and attack sounds.

#include "CatalogueFixture.h"

#include "objectives/ObjManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RgbaImage.h"

using namespace kav;
using namespace kav::test;

namespace {

// Gives the shared fixture a suite name of its own. No catalogue exists until a test calls
// MakeCatalogue, which StaticLookupsWithoutACatalogueLogAndGiveNothing depends on.
class Catalogue : public CatalogueTest {};

// Prices come out ten times as large as they are entered: the race's 25 is read back as 250. The
// expected indexAll of 52 is not a running count, since two chickens stand before this egg and its
// plain position from zero would be 4.
TEST_F(Catalogue, BuildNumbersEggsScalesPricesAndLinksRaces) {
    EggRaceData duck = MakeRace(RaceTypes::Duck, 3);
    duck.Price = 25;
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2), duck}, 50);
    ASSERT_EQ(m->EggRace.size(), 2u);
    const EggGuyData& egg = m->EggRace[1].GuyList[2];
    // The egg must point at the race record held inside the manager, not at the local duck it was
    // built from, which goes away with the test.
    EXPECT_EQ(egg.Race, &m->EggRace[1]);
    EXPECT_EQ(egg.indexInRace, 2);
    EXPECT_EQ(egg.indexAll, 52);
    EXPECT_EQ(egg.Price, 300);
    EXPECT_EQ(m->EggRace[1].Price, 250);
    EXPECT_EQ(egg.Tier, 7);
    EXPECT_EQ(egg.Jump, 85);
}

TEST_F(Catalogue, AFreshInstallOwnsTheStarterRaceFirstEggsAndBonusRaces) {
    // The bonus eggs start at level 40, far above a new player, so their ownership can't come from
    // the level. It has to come from isBonusRace, which gives away the race and all three eggs.
    EggRaceData bonus = MakeRace(RaceTypes::Owl, 3, 40);
    bonus.isBonusRace = true;
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 3), MakeRace(RaceTypes::Duck, 3), bonus});
    const bool raceOwned[] = {true, false, true};
    // The first egg of the duck race is owned although the race itself is not, so the two flags
    // are independent and owning an egg says nothing about owning its race.
    const bool eggOwned[3][3] = {{true, false, false}, {true, false, false}, {true, true, true}};
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(m->EggRace[p].isBought(), raceOwned[p]) << "race " << p;
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m->EggRace[p].GuyList[j].isBought(), eggOwned[p][j]) << p << "-" << j;
    }
    // The flags are on disk at once, not merely pending.
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
}

TEST_F(Catalogue, OwnedFlagsAreReadFromTheStoreOnEveryAccess) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2), MakeRace(RaceTypes::Duck, 2)});
    EggRaceData& duck = m->EggRace[1];
    // The flags are written straight to the store, under keys made of the race index and, for an
    // egg, its index in the race. The records aren't told, so a value cached in them would still
    // say false and fail the checks below.
    Prefs::Encrypted().SetBool("RaceBought1", true);
    Prefs::Encrypted().SetBool("EggBought1-1", true);
    EXPECT_TRUE(duck.isBought());
    EXPECT_TRUE(duck.GuyList[1].isBought());
    duck.SetIsBought(false);
    duck.GuyList[1].SetIsBought(false);
    // The default passed here is true, so a false result proves that the setter stored false. If
    // it had merely deleted the key, the default would come back and the check would fail.
    EXPECT_FALSE(Prefs::Encrypted().GetBool("RaceBought1", true));
    EXPECT_FALSE(Prefs::Encrypted().GetBool("EggBought1-1", true));
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());  // both writes flush
}

// A race opens with the level of its first egg and each egg has its own level. The duck race
// starts at 5, so its eggs are at 5 and 6: at level 5 the race is open while its second egg is
// still locked.
TEST_F(Catalogue, UnlockingFollowsThePlayerLevelButNeverABonusRace) {
    EggRaceData bonus = MakeRace(RaceTypes::Secret, 1, 1);
    bonus.isBonusRace = true;
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2, 0), MakeRace(RaceTypes::Duck, 2, 5), bonus});
    EggRaceData& duck = m->EggRace[1];
    struct Case {
        int level;
        bool duckRace, duckEgg1;
    };
    const Case cases[] = {{1, false, false}, {4, false, false}, {5, true, false}, {6, true, true}, {99, true, true}};
    for (const Case& c : cases) {
        ObjManager::SetCurrentLevel(c.level);
        EXPECT_EQ(duck.isUnlocked(), c.duckRace) << "level " << c.level;
        EXPECT_EQ(duck.GuyList[1].isUnlocked(), c.duckEgg1) << "level " << c.level;
        EXPECT_FALSE(m->EggRace[2].isUnlocked()) << "level " << c.level;
        // The bonus race's only egg is at level 1 and counts as unlocked by its own level, even
        // though its race stays locked at 99. Egg and race have to be asked separately.
        EXPECT_TRUE(m->EggRace[2].GuyList[0].isUnlocked()) << "level " << c.level;
    }
}

TEST_F(Catalogue, ANewPlayerIsAtLevelOne) {
    EXPECT_EQ(ObjManager::CurrentLevel(), 1);
    int raised = 0;
    struct Counter {
        int* n;
        void On() { ++*n; }
    } counter{&raised};
    // The event is static and outlives this test while the counter is on the stack, so it must be
    // unsubscribed before the function returns. No frame runs in between, so the count also shows
    // that the setter raises the event itself.
    ObjManager::LevelChanged.Subscribe(&counter, &Counter::On);
    ObjManager::SetCurrentLevel(7);
    ObjManager::LevelChanged.Unsubscribe(&counter, &Counter::On);
    EXPECT_EQ(ObjManager::CurrentLevel(), 7);
    EXPECT_EQ(raised, 1);
}

// The sort has to be stable. Levels in catalogue order are 1, 2, 3, then 0, 1, then 2, 3. At level
// 1 the chicken 0-0 therefore stays ahead of the shop egg 1-0's neighbour 1-1, and at level 2 the
// chicken 0-1 stays ahead of 2-0.
TEST_F(Catalogue, ListsAreSortedByLevelKeepingCatalogueOrderForTies) {
    EggRaceData chicken = MakeRace(RaceTypes::Chicken, 3, 1);  // levels 1, 2, 3
    EggRaceData shop = MakeRace(RaceTypes::Dragon, 2, 0);      // levels 0, 1
    shop.InAppOnly = true;
    EggRaceData duck = MakeRace(RaceTypes::Duck, 2, 2);        // levels 2, 3
    EggTypeManager* m = MakeCatalogue({chicken, shop, duck});
    auto names = [](const std::vector<EggGuyData*>& list) {
        std::vector<std::string> out;
        for (const EggGuyData* e : list) out.push_back(std::to_string(e->Race->Index) + "-" + std::to_string(e->indexInRace));
        return out;
    };
    EXPECT_EQ(names(m->ListOfAllEggsTotal),
              (std::vector<std::string>{"1-0", "0-0", "1-1", "0-1", "2-0", "0-2", "2-1"}));
    // The same order with the in-app race left out. Dropping its two eggs must not disturb how the
    // others are sorted.
    EXPECT_EQ(names(m->ListOfAllGameEggs), (std::vector<std::string>{"0-0", "0-1", "2-0", "0-2", "2-1"}));
}

// The duck type occurs twice on purpose, with different starting levels: the lookup by type must
// stop at the first, while the lookup by level may well answer with the second.
TEST_F(Catalogue, LookupsByTypeAndLevel) {
    EggRaceData shop = MakeRace(RaceTypes::Dragon, 1, 0);
    shop.InAppOnly = true;
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2, 1), MakeRace(RaceTypes::Duck, 2, 4), shop,
                                       MakeRace(RaceTypes::Duck, 1, 1)});
    EXPECT_EQ(EggTypeManager::GetRaceFromType(RaceTypes::Duck), &m->EggRace[1]);  // the first of that type
    EXPECT_EQ(EggTypeManager::GetRaceFromType(RaceTypes::Dragon), &m->EggRace[2]);
    EXPECT_EQ(EggTypeManager::GetRaceFromType(RaceTypes::Eagle), nullptr);

    struct Case {
        int level;
        int race;
    };
    // Game eggs by level: 0-0 (1), 3-0 (1), 0-1 (2), 1-0 (4), 1-1 (5); the
    // in-app race never counts.
    const Case cases[] = {{1, 3}, {2, 0}, {3, 0}, {4, 1}, {50, 1}};
    // The answer is the race of the last game egg in sorted order whose level is not above the one
    // asked for. At level 1 both 0-0 and 3-0 qualify and the later one wins, giving race 3. At
    // level 3 the last one is 0-1, giving race 0.
    for (const Case& c : cases)
        EXPECT_EQ(EggTypeManager::GetHighestRaceForLevel(c.level), &m->EggRace[c.race]) << "level " << c.level;
    // Below every game egg: broken content, reported, and the first game egg's race.
    EXPECT_EQ(EggTypeManager::GetHighestRaceForLevel(0), &m->EggRace[0]);
    // The shop egg is at level 0 and would match, so the report also shows that in-app eggs are
    // left out before the search and not after it.
    EXPECT_TRUE(Log::CapturedContains("no game egg is unlocked at level 0"));
}

TEST_F(Catalogue, SelectedEggOfARaceReadsTheStoredIndexSafely) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 3)});
    EggRaceData& race = m->EggRace[0];
    struct Case {
        int stored;
        int egg;
    };
    // With three eggs the valid indexes are 0 to 2. A negative index, the count itself and a far
    // larger number all fall back to egg 0, so a stored value that no longer fits can't reach
    // outside GuyList.
    const Case cases[] = {{0, 0}, {2, 2}, {-4, 0}, {3, 0}, {1000, 0}};
    for (const Case& c : cases) {
        race.SetLastChoosenGuyIndex(c.stored);
        EXPECT_EQ(EggTypeManager::GetSelectedEggOfRace(&race), &race.GuyList[c.egg]) << "stored " << c.stored;
    }
    EXPECT_EQ(EggTypeManager::GetSelectedEggOfRace(nullptr), nullptr);
}

TEST_F(Catalogue, StaticLookupsWithoutACatalogueLogAndGiveNothing) {
    EXPECT_EQ(EggTypeManager::GetRaceFromType(RaceTypes::Chicken), nullptr);
    EXPECT_EQ(EggTypeManager::GetHighestRaceForLevel(5), nullptr);
    EXPECT_TRUE(Log::CapturedContains("An instance of EggTypeManager is needed in the scene, but there is none."));
}

TEST_F(Catalogue, AttackSoundsPlayInTurnAndWrap) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1), MakeRace(RaceTypes::Duck, 1)});
    EggRaceData& race = m->EggRace[0];
    race.SoundList = {"a", "b", "c"};
    std::vector<std::string> played;
    // Seven calls on three sounds make two full turns and one more, which catches a wrap that is
    // wrong only the second time. The race keeps its place in the list between calls.
    for (int k = 0; k < 7; ++k) played.push_back(race.GetAttackSound());
    EXPECT_EQ(played, (std::vector<std::string>{"a", "b", "c", "a", "b", "c", "a"}));
    EXPECT_EQ(m->EggRace[1].GetAttackSound(), "");  // no sounds: nothing to play
}

// Adds a model and an image loader to the catalogue fixture, so that show eggs can be built
// without real assets and the tests can see which images were loaded.
class ShowEgg : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Resources::Register<Template>("TestEggModel", [] {
            auto t = std::make_shared<Template>();
            t->name = "TestEggModel";
            // The root and its child each carry a renderer and a collider. That lets one test tell
            // a skin applied to the whole tree from colliders removed at the root alone.
            t->build = [] {
                GameObject* root = GameObject::Create("Egg");
                root->AddComponent<MeshRenderer>()->shape = MeshRenderer::Shape::Egg;
                root->AddComponent<Collider>(ColliderDef{});
                GameObject* shell = GameObject::Create("Shell", &root->transform);
                shell->AddComponent<MeshRenderer>();
                shell->AddComponent<Collider>(ColliderDef{});
                return root;
            };
            return t;
        });
        // Answers any image name with a small blank picture and notes the name. Because loaded
        // grows with each call, it shows repeated loads as well as the names.
        Resources::RegisterFallback<RgbaImage>([this](const std::string& name) {
            loaded.push_back(name);
            return std::make_shared<RgbaImage>(2, 2);
        });
    }
    std::vector<std::string> loaded;
};

TEST_F(ShowEgg, WearsTheSkinAndDropsOnlyTheRootColliders) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2)});
    EggGuyData& egg = m->EggRace[0].GuyList[1];
    GameObject* shown = EggTypeManager::CreateShowEggInstance(&egg);
    ASSERT_NE(shown, nullptr);
    // Passing true includes inactive children, so a hidden part wearing the wrong skin would be
    // caught too.
    for (MeshRenderer* r : shown->GetComponentsInChildren<MeshRenderer>(true))
        EXPECT_EQ(r->material().mainTexture, "Skin0-1");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Skin0-1"}));
    // One frame runs before the colliders are looked for, which leaves time for a removal that is
    // put off until the end of the frame.
    Frames(1);
    EXPECT_EQ(shown->GetComponent<Collider>(), nullptr);
    // This has to be an ASSERT, because the next line takes the first child without checking that
    // there is one.
    ASSERT_EQ(shown->transform.children().size(), 1u);
    EXPECT_NE(shown->transform.children()[0]->gameObject()->GetComponent<Collider>(), nullptr);

    // The skin is loaded once and kept by the record.
    EXPECT_EQ(egg.EggTexture(), egg.EggTexture());
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(ShowEgg, AMissingModelIsLoggedAndGivesNothing) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1)});
    // The model name is changed on the built record, so it must be looked up when the egg is
    // created and not when the catalogue is.
    m->EggRace[0].ModelFull = "NoSuchModel";
    EXPECT_EQ(EggTypeManager::CreateShowEggInstance(&m->EggRace[0].GuyList[0]), nullptr);
    EXPECT_TRUE(Log::CapturedContains("NoSuchModel"));
}

TEST_F(ShowEgg, TheMenuPreloadsPortraitsAndTheSkinsOfUnlockedRaces) {
    SceneManager::Register("MainMenu01", 2, nullptr);
    SceneManager::Register("Elsewhere", 3, nullptr);
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 2, 1), MakeRace(RaceTypes::Duck, 2, 3)});
    // Loading a scene would otherwise destroy the manager together with the scene it was made in,
    // and nothing would be left to do the preloading.
    GameObject::DontDestroyOnLoad(m->gameObject());

    // Two seconds are well past the menu's delay, so the empty list shows that the scene decides
    // and not just the time.
    SceneManager::LoadScene("Elsewhere");
    RunFor(2.f);
    EXPECT_TRUE(loaded.empty());

    SceneManager::LoadScene("MainMenu01");
    Frames(1);
    RunFor(0.6f);
    EXPECT_TRUE(loaded.empty());  // not before 0.7 s
    RunFor(0.3f);
    // Sorting makes the comparison independent of the loading order, which isn't part of what is
    // tested.
    std::sort(loaded.begin(), loaded.end());
    // The race's lock decides, not the egg's: Skin0-1 is loaded although that egg needs level 2
    // and the player is at level 1. Portraits are loaded for the locked duck race as well.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Portrait0", "Portrait1", "Skin0-0", "Skin0-1"}));
    EXPECT_TRUE(Resources::IsCached<RgbaImage>("Skin0-1"));
    EXPECT_FALSE(Resources::IsCached<RgbaImage>("Skin1-0"));  // the duck race is still locked at level 1
}

TEST_F(ShowEgg, TheManagerIsFoundThroughTheSingleInstanceAccessor) {
    EggTypeManager* m = MakeCatalogue({MakeRace(RaceTypes::Chicken, 1)});
    EXPECT_EQ(Singleton<EggTypeManager>::Instance(), m);
    // The object is gone for lookups only after a frame has run. From then on TryInstance must
    // give null instead of a pointer to the destroyed manager.
    GameObject::Destroy(m->gameObject());
    Frames(1);
    EXPECT_EQ(EggTypeManager::TryInstance(), nullptr);
}

}  // namespace
