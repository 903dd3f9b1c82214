#pragma once
// DragPanelScaler: on each race card, the focus effect of the carousel. The
// card nearest the middle is full size with its parts in their resting
// places; the farther a card is from the middle the smaller it is and the
// more its parts slide toward their tucked-away places.
//
// Each frame in which the panel's x differs from the last one seen:
//   d  = |−CellWidth × currentCellIndex − panel x|   (cards farther than 1200 are left alone)
//   s1 = min(1, 240 / d),  s2 = min(1, 120 / d)       (both 1 when d is 0)
//   scale = the card's initial scale × s1; each part moves from its start
//   to its end position and rotation by the fraction s2. The first part is
//   the cool-down tab: when CoolDownNeeded its end is CoolCardOpenPos.
//
// CoolDownNeeded is read again when the card becomes active and after every
// cool-down: the race's remembered egg is hot (heat above 0).
//
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace kav {

class GameObject;
class UiCollider;
class UiScrollView;
struct EggRaceData;

class DragPanelScaler : public Behaviour {
public:
    /// Farther than this from the middle a card is not changed.
    static constexpr float FAR_AWAY = 1200;

    /// One part of the card and where the focus effect moves it.
    struct CardPart {
        Ref<GameObject> part;
        Vector3 startPos, endPos;
        float startRotation = 0, endRotation = 0;
    };

    int currentCellIndex = 0;
    float CellWidth = 600;
    /// The card's parts; the first is the cool-down tab.
    std::vector<CardPart> cards;
    /// Where the cool-down tab rests when the egg needs cooling.
    Vector3 CoolCardOpenPos{0, 0, 0};
    Ref<UiCollider> CoolDownButtonCollider;
    bool CoolDownNeeded = false;
    /// The race whose chosen egg the card shows, or none.
    EggRaceData* Race = nullptr;
    float LastX = 0;
    /// The panel whose x is followed.
    Ref<UiScrollView> scrollView;
    /// The card's scale in the carousel, at the middle.
    Vector3 initialScale{1, 1, 1};

    /// The two focus fractions at distance `d` from the middle.
    static float ScaleFraction(float d);
    static float MoveFraction(float d);

    /// Reads CoolDownNeeded again and switches the cool-down button with it.
    void CheckCoolDown();
    /// Places the card for the panel at `panelX` now.
    void Apply(float panelX);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void HandleCoolDownHappened();
    bool listening_ = false;
};

}  // namespace kav
