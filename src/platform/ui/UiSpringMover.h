#pragma once
// UiSpringMover: pulls its object's local position toward `target` like a
// damped spring: each frame the gap shrinks by the fraction
// 1 − e^(−strength × dt). When the gap is under a hundredth of a unit the
// object is put on the target, the mover disables itself and raises
// onFinished.
//
// On a panel's object (a scroll view), the panel's clipOffset moves the
// other way, so the clip region stays where it is on screen while the
// content slides.
//
// Runs on real time unless `ignoreTimeScale` is cleared (menus move at the
// same speed during a slowed fight).

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"

namespace kav {

class GameObject;

class UiSpringMover : public Behaviour {
public:
    Vector3 target{0, 0, 0};
    float strength = 10;
    bool ignoreTimeScale = true;
    Event<UiSpringMover*> onFinished;

    /// Gets (or adds) the object's mover, aims it and enables it.
    static UiSpringMover* Begin(GameObject* object, Vector3 target, float strength);

    /// Moves the object by `delta` local units now, keeping a panel's clip
    /// region in place (also used by scroll views).
    static void MoveKeepingClip(GameObject* object, Vector3 delta);

protected:
    void Update() override;
};

}  // namespace kav
