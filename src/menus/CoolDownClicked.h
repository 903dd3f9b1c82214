#pragma once
// CoolDownClicked: the cool-down button on a race card's energy tab. A tap
// pays the chosen egg's race its cleaning cost in energy and cools the egg
// at once; short of energy, the store opens on its energy page with the
// amount missing. An egg that is cool already is not charged.
//
// Main thread only.

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"

namespace kav {

class UiButton;

class CoolDownClicked : public Behaviour {
public:
    /// Raised after an egg has been cooled. Process-wide.
    static GameEvent CoolDownHappened;

    void OnClick();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick(UiButton*);
};

}  // namespace kav
