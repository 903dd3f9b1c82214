#pragma once
// PirateCanonHandler: the parts of one cannon of the pirate ship, set on the
// ship template: the barrel that recoils when it fires and the two looks of
// its gun port (open while loaded, closed once fired). A plain holder; the
// ship (PriteShipHandler) does the firing.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;

class PirateCanonHandler : public Component {
public:
    Ref<GameObject> Canon;
    Ref<GameObject> HatchClose;
    Ref<GameObject> HatchOpen;
};

}  // namespace kav
