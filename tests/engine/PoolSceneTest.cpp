/*
 * Exercises object pools, scene switching, singleton lookup and the random generator. Pools and
 * scenes are built from functions that create the objects, so the tests can watch when those
 * functions take effect. Destruction and scene changes wait for the end of a frame, which is why a
 * frame is run before their results are checked. References that turn false on destruction tell
 * which objects survived.
 */
#include "EngineFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"

using namespace kav;

namespace {
// Pairs a name with the function that builds an instance. The pool's counts are asked for by that
// same name.
Template Coin() { return {"Coin", [] { return GameObject::Create("Coin"); }}; }
struct GameManagerLike : Behaviour {};
}  // namespace

TEST_F(EngineTest, PoolsReuseRecycledInstances) {
    Template coin = Coin();
    Pool::CreatePool(coin, 2);
    EXPECT_EQ(Pool::CountAvailable("Coin"), 2);
    GameObject* a = Pool::Spawn(coin, {1, 2, 0}, 30);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform.position(), Vector3(1, 2, 0));
    EXPECT_EQ(a->transform.rotationZ(), 30.f);
    Pool::Recycle(a);
    EXPECT_FALSE(a->activeSelf());
    GameObject* b = Pool::Spawn(coin, {0, 0, 0});
    // Two instances were available, and the one recycled last came out first.
    EXPECT_EQ(a, b);
    Pool::Spawn(coin, {0, 0, 0});
    Pool::Spawn(coin, {0, 0, 0});  // pool empty: a new member
    // "a" and "b" are the same object, so the three spawned are that one, the second prepared
    // instance and one newly built.
    EXPECT_EQ(Pool::CountSpawned("Coin"), 3);

    Template loose{"Loose", [] { return GameObject::Create("Loose"); }};
    // Spawning works without CreatePool; the instance just has no pool to return to.
    GameObject* l = Pool::Spawn(loose, {});
    Ref<GameObject> lref(l);
    Pool::Recycle(l);  // belongs to no pool: destroyed
    Frames(1);
    EXPECT_FALSE(lref);
}

TEST_F(EngineTest, ScenesSwitchAtTheEndOfTheFrameAndKeepPersistentObjects) {
    int built = 0;
    std::vector<std::string> loaded;
    SceneManager::Register("Arena", 3, [&built](Scene&) {
        ++built;
        GameObject::Create("Floor")->tag = "Ground";
    });
    // A local object whose address goes into the static event, so it must be unsubscribed before
    // the test returns. The checks in between are EXPECTs, which do not leave the function early.
    struct Listener {
        std::vector<std::string>* out;
        void On(std::string n) { out->push_back(n); }
    } listener{&loaded};
    SceneManager::sceneLoaded.Subscribe(&listener, &Listener::On);

    GameObject* keeper = GameObject::Create("Managers");
    GameObject::DontDestroyOnLoad(keeper);
    GameObject* temp = GameObject::Create("Temp");
    Ref<GameObject> tempRef(temp), keeperRef(keeper);

    EXPECT_TRUE(SceneManager::LoadScene("Arena"));
    // A true result only means the request was accepted; the builder has not run yet.
    EXPECT_EQ(built, 0);
    Frames(1);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(tempRef);
    EXPECT_TRUE(keeperRef);
    // The tag is set by the scene's builder, so finding it shows that the new scene's objects
    // exist.
    EXPECT_NE(GameObject::FindWithTag("Ground"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Arena");
    EXPECT_EQ(loaded, (std::vector<std::string>{"Arena"}));

    // An unregistered scene is refused at once, by name or by number, and the name ends up in the
    // log.
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_TRUE(Log::CapturedContains("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadScene(42));
    SceneManager::sceneLoaded.Unsubscribe(&listener, &Listener::On);
}

TEST_F(EngineTest, BackgroundLoadHoldsUntilActivationIsAllowed) {
    SceneManager::Register("Menu", 2, [](Scene&) { GameObject::Create("MenuRoot"); });
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    // Set before any frame runs, so the load cannot activate first.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FALSE(op->isDone);
    // Progress stops at 0.9 while activation is held back; the scene's objects are not built until
    // it is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
}

TEST_F(EngineTest, SingletonFindsCachesAndForgetsItsInstance) {
    EXPECT_EQ(Singleton<GameManagerLike>::Instance(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("An instance of GameManagerLike is needed in the scene, but there is none."));
    GameObject* o = GameObject::Create("gm");
    auto* gm = o->AddComponent<GameManagerLike>();
    // The component never registered itself, so the lookup has to find it in the scene.
    EXPECT_EQ(Singleton<GameManagerLike>::Instance(), gm);
    GameObject::Destroy(o);
    Frames(1);
    // The cached instance must be dropped with its object, or the next lookup would return a
    // dangling pointer instead of "gm2".
    EXPECT_EQ(Singleton<GameManagerLike>::TryInstance(), nullptr);
    auto* gm2 = GameObject::Create("gm2")->AddComponent<GameManagerLike>();
    EXPECT_EQ(Singleton<GameManagerLike>::Instance(), gm2);
}

TEST(Random, RangesKeepTheirEndsAndSeedsRepeat) {
    Random::Seed(7);
    bool sawUpperInclusive = false, sawUpperExclusive = false, sawLower = false;
    // With a fixed seed the draws are the same on each run. 2000 draws from six and from three
    // values leave ample room to meet the end values.
    for (int i = 0; i < 2000; ++i) {
        int a = Random::RangeInclusive(6, 11);
        ASSERT_GE(a, 6);
        ASSERT_LE(a, 11);
        sawUpperInclusive |= a == 11;
        // The integer Range leaves out its upper end, so 0 to 3 yields 0, 1 or 2, unlike
        // RangeInclusive above.
        int b = Random::Range(0, 3);
        ASSERT_GE(b, 0);
        ASSERT_LT(b, 3);
        sawLower |= b == 0;
        sawUpperExclusive |= b == 3;
        float f = Random::Range(-4.4f, 4.4f);
        ASSERT_GE(f, -4.4f);
        ASSERT_LE(f, 4.4f);
    }
    EXPECT_TRUE(sawUpperInclusive);
    EXPECT_TRUE(sawLower);
    EXPECT_FALSE(sawUpperExclusive);
    // An empty range gives back its lower end.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(99);
    uint64_t first = Random::Next();
    Random::Seed(99);
    EXPECT_EQ(Random::Next(), first);
}
