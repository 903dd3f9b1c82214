/*
 * Hands an object's presses and drags to a scroll view, looked up afresh on each call, and does
 * nothing when there is none.
 */
#include "platform/ui/UiDragScrollView.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiScrollView.h"

namespace kav {

UiScrollView* UiDragScrollView::Target() const {
    if (UiScrollView* s = scrollView.get()) return s;
    // The fallback search starts at the parent, so a scroll view on this same object is not picked
    // up.
    Transform* parent = transform().parent();
    return parent ? parent->gameObject()->GetComponentInParent<UiScrollView>() : nullptr;
}

void UiDragScrollView::OnUiPress(bool pressed) {
    if (UiScrollView* s = Target()) s->Press(pressed);
}

void UiDragScrollView::OnUiDrag(Vector2 delta) {
    if (UiScrollView* s = Target()) s->Drag(delta);
}

bool UiDragScrollView::WantsDrag() const {
    UiScrollView* s = Target();
    return s && s->isActiveAndEnabled();
}

}  // namespace kav
