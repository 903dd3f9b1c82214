/*
 * Ends a component's life token on destruction and works out its effective state from its own
 * flags and its object's activity, which SetEnabled has the object refresh.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace kav {

Component::~Component() { token_->alive = false; }

Transform& Component::transform() const { return gameObject_->transform; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->RefreshActiveState();
}

}  // namespace kav
