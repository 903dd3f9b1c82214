/*
 * Checks when behaviours get their lifecycle hooks and when objects really go away. Small
 * behaviours append labels such as "a:Start" to one shared list while frames run, and the tests
 * compare that list with the exact sequence expected. The list outlives a single test, so a test
 * that reads it clears it first, and often again once its setup has run. The frame length matters
 * too: a 0.005 s frame is used to keep FixedUpdate out of the expected sequence.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

using namespace kav;

namespace {

// Hooks of different objects land in this one list, so it shows their order relative to each other
// and not just per object.
std::vector<std::string> calls;

struct Recorder : Behaviour {
    std::string id;
    explicit Recorder(std::string i) : id(std::move(i)) {}
    void Awake() override { calls.push_back(id + ":Awake"); }
    void OnEnable() override { calls.push_back(id + ":OnEnable"); }
    void Start() override { calls.push_back(id + ":Start"); }
    void Update() override { calls.push_back(id + ":Update"); }
    void FixedUpdate() override { calls.push_back(id + ":FixedUpdate"); }
    void LateUpdate() override { calls.push_back(id + ":LateUpdate"); }
    void OnDisable() override { calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { calls.push_back(id + ":OnDestroy"); }
};

// Makes another object during its first Update, and destroys a victim.
struct Spawner : Behaviour {
    GameObject* victim = nullptr;
    // Makes the Update a one-shot, so later frames add neither a label nor a second "late" object.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        calls.push_back("spawner:Update");
        // The new object is active, so Awake and OnEnable run inside AddComponent and are logged
        // in the middle of this Update.
        GameObject::Create("late")->AddComponent<Recorder>("late");
        // Takes effect at once: OnDisable is logged before this Update returns.
        if (victim) victim->SetActive(false);
    }
};

// Enables its targets during its Update when armed.
struct Enabler : Behaviour {
    std::vector<Behaviour*> targets;
    bool armed = false;
    void Update() override {
        // Logged before the targets are touched, so their OnEnable labels follow it.
        calls.push_back("enabler:Update");
        if (armed)
            for (Behaviour* t : targets) t->SetEnabled(true);
        // Disarms after one use; the next frame then logs only the "enabler:Update" label from
        // here.
        armed = false;
    }
};

}  // namespace

TEST_F(EngineTest, OneFrameRunsTheHooksInTheirWrittenOrder) {
    calls.clear();
    GameObject::Create("a")->AddComponent<Recorder>("a");
    // Awake and OnEnable have already run when AddComponent returns, with no frame in between.
    // Start waits for the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    calls.clear();
    Frames(1, 0.02f);  // exactly one physics step
    // Update comes before FixedUpdate here, so code in Update sees the state from before this
    // frame's physics step.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Start", "a:Update", "a:FixedUpdate", "a:LateUpdate"}));
}

TEST_F(EngineTest, NewcomersStartNextFrameAndDisabledOnesAreSkippedMidPass) {
    calls.clear();
    auto* spawner = GameObject::Create("s")->AddComponent<Spawner>();
    GameObject* victim = GameObject::Create("v");
    victim->AddComponent<Recorder>("v");
    // Set after both objects exist but before the first frame, so the spawner's only active Update
    // already sees it.
    spawner->victim = victim;
    Frames(1, 0.005f);  // too short for a physics step
    // "v" was created after the spawner, so its turn in Update comes later and is lost when the
    // spawner disables it. It gets no LateUpdate either. "late" gets Awake and OnEnable now, but
    // neither Start nor an update in the frame that made it.
    std::vector<std::string> expected{"v:Awake", "v:OnEnable", "v:Start", "spawner:Update", "late:Awake",
                                      "late:OnEnable", "v:OnDisable"};
    // "v" started this frame but was disabled before its turn in Update.
    EXPECT_EQ(calls, expected);
    calls.clear();
    Frames(1, 0.005f);
    // Only "late" speaks: the spawner is done and "v" is still inactive.
    EXPECT_EQ(calls, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

// The creation order is before, enabler, after, and the Update pass follows it. That puts one
// target on each side of the enabler.
TEST_F(EngineTest, ABehaviourEnabledMidPassRunsOnlyIfItsTurnIsStillToCome) {
    calls.clear();
    auto* before = GameObject::Create("b")->AddComponent<Recorder>("before");
    auto* enabler = GameObject::Create("e")->AddComponent<Enabler>();
    auto* after = GameObject::Create("a")->AddComponent<Recorder>("after");
    Frames(1, 0.005f);  // all started
    // The OnDisable labels from these two calls are dropped by the clear below.
    before->SetEnabled(false);
    after->SetEnabled(false);
    enabler->targets = {before, after};
    enabler->armed = true;
    calls.clear();
    Frames(1, 0.005f);
    // The turn of "before" had passed when it was enabled, so it misses Update, yet it joins
    // LateUpdate because that is a separate, later pass. Neither target logs Start again, having
    // started in the first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"enabler:Update", "before:OnEnable", "after:OnEnable", "after:Update",
                                               "before:LateUpdate", "after:LateUpdate"}));
    calls.clear();
    Frames(1, 0.005f);
    // With both targets enabled from the start of the frame, the plain creation order is back.
    EXPECT_EQ(calls, (std::vector<std::string>{"before:Update", "enabler:Update", "after:Update", "before:LateUpdate",
                                               "after:LateUpdate"}));
}

TEST_F(EngineTest, AnObjectActivatedAgainKeepsItsPlaceInCreationOrder) {
    calls.clear();
    GameObject* first = GameObject::Create("1");
    first->AddComponent<Recorder>("1");
    GameObject::Create("2")->AddComponent<Recorder>("2");
    Frames(1, 0.005f);
    first->SetActive(false);
    // If activation put the object at the back of the queue, "2" would now run before "1".
    first->SetActive(true);
    calls.clear();
    Frames(1, 0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"1:Update", "2:Update", "1:LateUpdate", "2:LateUpdate"}));
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheFrame) {
    calls.clear();
    GameObject* parent = GameObject::Create("p");
    parent->AddComponent<Recorder>("p");
    // The child hangs under the parent's transform, so destroying the parent must take it along
    // without a call of its own.
    GameObject* child = GameObject::Create("c", &parent->transform);
    child->AddComponent<Recorder>("c");
    // These references turn false once their object is gone, which a raw pointer cannot show.
    Ref<GameObject> parentRef(parent), childRef(child);
    auto* rec = child->GetComponent<Recorder>();
    Ref<Recorder> recRef(rec);
    // Gets Start out of the way, so the sequence checked below holds only the frame of the
    // destruction.
    Frames(1);
    calls.clear();

    GameObject::Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // Reading through the raw pointer is valid here only because the object lives until the frame
    // ends.
    EXPECT_TRUE(parent->isDestroying());
    Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recRef);
    // Disabled first, all of them, then destroyed; no more updates once destroying.
    EXPECT_EQ(calls, (std::vector<std::string>{"p:Update", "c:Update", "p:FixedUpdate", "c:FixedUpdate",
                                               "p:LateUpdate", "c:LateUpdate", "p:OnDisable", "c:OnDisable",
                                               "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->objectCount(), 0u);
}

TEST_F(EngineTest, DelayedDestroyWaitsForGameTime) {
    GameObject* o = GameObject::Create("o");
    Ref<GameObject> ref(o);
    GameObject::Destroy(o, 0.5f);
    RunFor(0.48f);
    EXPECT_TRUE(ref);
    // 0.48 s is short of the 0.5 s delay; 0.04 s more makes 0.52 s and passes it.
    RunFor(0.04f);
    EXPECT_FALSE(ref);
}

TEST_F(EngineTest, ObjectCreatedInactiveAwakesWhenFirstActivated) {
    calls.clear();
    GameObject* o = GameObject::Create("o");
    // Must come before AddComponent, which would otherwise run Awake and OnEnable at once.
    o->SetActive(false);
    o->AddComponent<Recorder>("o");
    Frames(2);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    Frames(1, 0.005f);
    EXPECT_EQ(calls, (std::vector<std::string>{"o:Awake", "o:OnEnable", "o:Start", "o:Update", "o:LateUpdate"}));
}

namespace {

// Makes a newcomer in its Start.
struct StartMaker : Behaviour {
    // The newcomer appears while the frame is still starting behaviours, which tests that it waits
    // for the next frame instead of joining the current round.
    void Start() override {
        calls.push_back("maker:Start");
        GameObject::Create("n")->AddComponent<Recorder>("n");
    }
};

// Keeps the labels that end in ":Start", in their logged order, so that the test need not spell
// out the Awake, Update and other labels around them.
std::vector<std::string> StartsOnly() {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.ends_with(":Start")) out.push_back(c);
    return out;
}

}  // namespace

TEST_F(EngineTest, BehavioursWaitingOnInactiveObjectsStartOnceEachInTheirOrderWhenActivated) {
    calls.clear();
    std::vector<GameObject*> waiting;
    for (const char* id : {"w1", "w2", "w3"}) {
        GameObject* o = GameObject::Create(id);
        o->SetActive(false);
        o->AddComponent<Recorder>(id);
        waiting.push_back(o);
        // Puts the maker between "w1" and "w2", so the creation order is w1, maker, w2, w3, and
        // then "n" during the first frame.
        if (waiting.size() == 1) GameObject::Create("maker")->AddComponent<StartMaker>();
    }
    Frames(1, 0.005f);
    EXPECT_EQ(StartsOnly(), (std::vector<std::string>{"maker:Start"}));

    // The third and the first wake; the newcomer of the maker's Start is due too.
    waiting[2]->SetActive(true);
    // Woken in the order third, first, yet the expected starts are w1, w3, n: creation order
    // decides, not the order of activation.
    waiting[0]->SetActive(true);
    calls.clear();
    Frames(1, 0.005f);
    EXPECT_EQ(StartsOnly(), (std::vector<std::string>{"w1:Start", "w3:Start", "n:Start"}));

    calls.clear();
    Frames(2, 0.005f);
    EXPECT_TRUE(StartsOnly().empty()) << "the second still waits, nobody starts twice";
    waiting[1]->SetActive(true);
    Frames(1, 0.005f);
    // The long wait costs "w2" nothing: its Start comes in the first frame after activation, and
    // the others are not started again.
    EXPECT_EQ(StartsOnly(), (std::vector<std::string>{"w2:Start"}));
}
