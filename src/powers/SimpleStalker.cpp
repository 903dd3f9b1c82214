/*
 * Moves its object after another one in physics steps, either locked to it at an offset or easing
 * toward it for a limited time.
 */
#include "powers/SimpleStalker.h"

#include "platform/engine/GameObject.h"

namespace kav {

void SimpleStalker::SetTranformToFallow(GameObject* tranformFollow, Vector3 offsetFollowing) {
    transformToFollow = tranformFollow;
    offsetFollow = offsetFollowing;
    smoothed_ = false;
}

void SimpleStalker::SetTranformToFallow(GameObject* tranformFollow) {
    transformToFollow = tranformFollow;
    smoothed_ = true;
    // Restarts the countdown, so an earlier call's timer cannot cut this follow short.
    CancelInvoke("DisableStalker");
    Invoke("DisableStalker", SMOOTH_FOLLOW_DURATION, [this] { SetEnabled(false); });
}

void SimpleStalker::FixedUpdate() {
    GameObject* followed = transformToFollow.get();
    if (!followed) return;
    Vector3 target = followed->transform.position();
    Transform& me = transform();
    if (!smoothed_) {
        me.SetPosition(target + offsetFollow);
        return;
    }
    Vector3 p = me.position();
    // Each step closes a fixed fraction of the remaining gap; z stays the follower's own.
    me.SetPosition({Mathf::LerpUnclamped(p.x, target.x, SMOOTH_FOLLOW_FRACTION),
                    Mathf::LerpUnclamped(p.y, target.y, SMOOTH_FOLLOW_FRACTION), p.z});
}

}  // namespace kav
