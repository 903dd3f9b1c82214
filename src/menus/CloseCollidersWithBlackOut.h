#pragma once
// CloseCollidersWithBlackOut: a button behind the menus' overlays. While any
// overlay (BlackOutColliderCloser) is shown its collider is switched off, so
// a tap behind the overlay reaches nothing; when the last overlay goes, it
// comes back on — but only if it was on when the first overlay came.
//
// Put it on an object with a UiCollider (a UiButton adds one). Registers
// itself when it starts and leaves the list when destroyed. Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiCollider;

class CloseCollidersWithBlackOut : public Behaviour {
public:
    /// Every registered instance.
    static std::vector<CloseCollidersWithBlackOut*> ColliderList;

    Ref<UiCollider> colliderInside;
    /// The collider was on when the overlays switched it off.
    bool IwasOpenBefore = false;

    /// Switches the collider off, remembering whether it was on.
    void DisableCollider();
    /// Switches the collider back on if it was on before.
    void EnableCollider();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

}  // namespace kav
