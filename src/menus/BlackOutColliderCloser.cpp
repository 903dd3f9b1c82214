#include "menus/BlackOutColliderCloser.h"

#include "menus/CloseCollidersWithBlackOut.h"
#include "platform/engine/Time.h"

namespace kav {

int BlackOutColliderCloser::BlackOutCount = 0;

namespace {
// The frame whose back-key press an overlay used (frame numbers start at 1).
unsigned backKeyTakenFrame = 0;
}  // namespace

void BlackOutColliderCloser::ApplyToColliders() {
    // A copy: enabling a collider may start or destroy a button.
    const std::vector<CloseCollidersWithBlackOut*> list = CloseCollidersWithBlackOut::ColliderList;
    for (CloseCollidersWithBlackOut* c : list) {
        if (BlackOutCount == 0) c->EnableCollider();
        else c->DisableCollider();
    }
}

void BlackOutColliderCloser::TakeBackKey() { backKeyTakenFrame = Time::frameCount + 1; }

bool BlackOutColliderCloser::BackKeyBlocked() {
    return BlackOutCount > 0 || backKeyTakenFrame == Time::frameCount + 1;
}

void BlackOutColliderCloser::OnEnable() {
    if (counted_) return;
    counted_ = true;
    ++BlackOutCount;
    ApplyToColliders();
}

void BlackOutColliderCloser::OnDisable() {
    if (!counted_) return;
    counted_ = false;
    if (BlackOutCount > 0) --BlackOutCount;
    ApplyToColliders();
}

}  // namespace kav
