#pragma once
// UiDragScrollView: passes the touches of its object (a card, a cell) on to
// a scroll view, so dragging on the content scrolls the list. Without
// `scrollView` set, the nearest UiScrollView above the object is used.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTouchHandler.h"

namespace kav {

class UiScrollView;

class UiDragScrollView : public Component, public UiTouchHandler {
public:
    Ref<UiScrollView> scrollView;

    void OnUiPress(bool pressed) override;
    void OnUiDrag(Vector2 delta) override;
    bool WantsDrag() const override;

private:
    UiScrollView* Target() const;
};

}  // namespace kav
