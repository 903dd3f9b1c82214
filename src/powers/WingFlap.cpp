#include "powers/WingFlap.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kav {

void WingFlap::Awake() {
    for (Transform* child : transform().children())
        if (child->gameObject()->name == "Wing")
            wings_.push_back({Ref<GameObject>(child->gameObject()), child->localPosition().x >= 0 ? 1.f : -1.f});
}

void WingFlap::Update() {
    const float beat = std::sin(2 * PI * beatsPerSecond * Time::time);
    const float angle = restAngle + beatAngle * beat;
    // On the +x side "up" is a turn toward +z rotation; the mirror turns the other way.
    for (Wing& w : wings_)
        if (GameObject* wing = w.wing.get()) wing->transform.SetLocalEulerAngles({0, 0, w.side * angle});
}

}  // namespace kav
