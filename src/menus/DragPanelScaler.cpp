/*
 * Scales a carousel card and slides its parts by the card's distance from the middle. Update
 * passes a changed panel x to Apply, while CheckCoolDown decides where the first part ends and
 * whether the cool-down button's collider is on.
 */
#include "menus/DragPanelScaler.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "menus/CoolDownClicked.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiScrollView.h"

#include <algorithm>
#include <cmath>

namespace kav {

float DragPanelScaler::ScaleFraction(float d) { return d <= 0 ? 1.f : std::min(1.f, 240.f / d); }

// Reaches 1 at half the distance ScaleFraction does: at d = 240 the card is already full size but
// its parts are only halfway.
float DragPanelScaler::MoveFraction(float d) { return d <= 0 ? 1.f : std::min(1.f, 120.f / d); }

void DragPanelScaler::OnEnable() {
    // The flag keeps the handler subscribed once at most and pairs each subscription with one
    // removal in OnDisable.
    if (!listening_) {
        CoolDownClicked::CoolDownHappened.Subscribe(this, &DragPanelScaler::HandleCoolDownHappened);
        listening_ = true;
    }
    CheckCoolDown();
}

void DragPanelScaler::OnDisable() {
    if (!listening_) return;
    CoolDownClicked::CoolDownHappened.Unsubscribe(this, &DragPanelScaler::HandleCoolDownHappened);
    listening_ = false;
}

void DragPanelScaler::HandleCoolDownHappened() { CheckCoolDown(); }

void DragPanelScaler::CheckCoolDown() {
    // The order of the tests matters: Race may be null, and a negative index means there is no
    // chosen egg to look up.
    EggGuyData* egg = Race && Race->LastChoosenGuyIndex() >= 0 ? EggTypeManager::GetSelectedEggOfRace(Race) : nullptr;
    CoolDownNeeded = egg && egg->CurrentHeat() > 0;
    if (UiCollider* collider = CoolDownButtonCollider.get()) collider->SetEnabled(CoolDownNeeded);
    // Forces the next frame to place the card again.
    LastX = 0;
}

void DragPanelScaler::Update() {
    UiScrollView* view = scrollView.get();
    if (!view) return;
    const float x = view->transform().localPosition().x;
    if (x == LastX) return;
    LastX = x;
    Apply(x);
}

void DragPanelScaler::Apply(float panelX) {
    // Cell 2 at width 600 is in the middle at panel x -1200; at -720 d is 480, so the scale
    // fraction is 0.5 and the move fraction 0.25.
    const float d = std::fabs(-CellWidth * static_cast<float>(currentCellIndex) - panelX);
    if (d > FAR_AWAY) return;
    const float s1 = ScaleFraction(d);
    const float s2 = MoveFraction(d);
    // Starts from initialScale and not the current scale, so repeated calls do not compound.
    transform().SetLocalScale(initialScale * s1);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        GameObject* part = cards[i].part.get();
        if (!part) continue;
        const Vector3 end = i == 0 && CoolDownNeeded ? CoolCardOpenPos : cards[i].endPos;
        part->transform.SetLocalPosition(Vector3::Lerp(cards[i].startPos, end, s2));
        const Vector3 euler = part->transform.localEulerAngles();
        part->transform.SetLocalEulerAngles(
            {euler.x, euler.y, cards[i].startRotation + (cards[i].endRotation - cards[i].startRotation) * s2});
    }
}

}  // namespace kav
