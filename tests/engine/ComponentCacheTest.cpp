// A kept component follows its object: one added after the first look is
// found, one destroyed is forgotten at once, another object is looked at anew.

#include "EngineFixture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCache.h"
#include "platform/engine/GameObject.h"

using namespace kav;

namespace {

struct Marker : Behaviour {
    int id = 0;
};

}  // namespace

TEST_F(EngineTest, AKeptComponentFollowsWhatItsObjectHoldsNow) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* other = GameObject::Create("other");
    other->AddComponent<Marker>()->id = 2;
    ComponentCache<Marker> kept;
    EXPECT_EQ(kept.Of(*holder), nullptr);

    Marker* first = holder->AddComponent<Marker>();
    first->id = 1;
    EXPECT_EQ(kept.Of(*holder), first) << "added after the first look";
    ASSERT_NE(kept.Of(*other), nullptr);
    EXPECT_EQ(kept.Of(*other)->id, 2) << "another object";

    Marker* second = holder->AddComponent<Marker>();
    GameObject::Destroy(first);
    EXPECT_EQ(kept.Of(*holder), second) << "the destroyed one is skipped before the frame ends";
    Frames(1);
    EXPECT_EQ(kept.Of(*holder), second);
    GameObject::Destroy(second);
    Frames(1);
    EXPECT_EQ(kept.Of(*holder), nullptr);
}
