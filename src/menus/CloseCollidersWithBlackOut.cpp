#include "menus/CloseCollidersWithBlackOut.h"

#include <algorithm>

#include "menus/BlackOutColliderCloser.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UiCollider.h"

namespace kav {

std::vector<CloseCollidersWithBlackOut*> CloseCollidersWithBlackOut::ColliderList;

void CloseCollidersWithBlackOut::Start() {
    if (!colliderInside) colliderInside = gameObject()->GetComponent<UiCollider>();
    if (!colliderInside) {
        const Transform* parent = gameObject()->transform.parent();
        Log::Warn("CloseCollidersWithBlackOut has no collider at {} p: {}", gameObject()->name,
                  parent ? parent->gameObject()->name : std::string("Scene"));
        return;
    }
    ColliderList.push_back(this);
    registered_ = true;
    // A button that starts under an overlay is blocked like the rest.
    if (BlackOutColliderCloser::BlackOutCount > 0) DisableCollider();
}

void CloseCollidersWithBlackOut::OnEnable() { IwasOpenBefore = false; }

void CloseCollidersWithBlackOut::OnDestroy() {
    if (!registered_) return;
    ColliderList.erase(std::remove(ColliderList.begin(), ColliderList.end(), this), ColliderList.end());
}

void CloseCollidersWithBlackOut::DisableCollider() {
    UiCollider* c = colliderInside.get();
    if (!c) return;
    IwasOpenBefore = IwasOpenBefore || c->enabled();
    c->SetEnabled(false);
}

void CloseCollidersWithBlackOut::EnableCollider() {
    UiCollider* c = colliderInside.get();
    if (!c || !IwasOpenBefore) return;
    c->SetEnabled(true);
    // Forgotten once given back: the game may switch the button off later
    // for its own reasons, and the next overlay must not turn it on again.
    IwasOpenBefore = false;
}

}  // namespace kav
