#pragma once
// UiButton: a UiCollider's object that can be pressed and clicked, with
// colour feedback on its widget. Raises
//   onPress(button, true)   when a finger goes down on it,
//   onPress(button, false)  when that finger lifts (or is cancelled),
//   onClick(button)         when it lifts over the button, not dragged away
//                           by a scroll view.
// A button adds a UiCollider to its object if there is none.
//
// SetIsEnabled(false) switches the collider off (touches pass through to
// what lies behind, and to the game) and shows `disabledColor`. The colour
// states tint the target widget's red, green and blue; its alpha is left to
// whoever fades it.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTouchHandler.h"

namespace kav {

class UiWidget;

class UiButton : public Behaviour, public UiTouchHandler {
public:
    /// The widget that shows the button's state; none: the widget on the
    /// button's object.
    Ref<UiWidget> tweenTarget;
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.5f, 0.5f, 0.5f, 1};

    /// The interface's click: the clip (Audio::Clip name) every button plays
    /// as one click is made, before its listeners hear it; empty plays
    /// nothing. Process-wide; the game sets it once at start.
    static std::string clickSound;
    /// This button makes no click sound (one that plays a sound of its own).
    bool silent = false;

    Event<UiButton*> onClick;
    Event<UiButton*, bool> onPress;

    bool isEnabled() const;
    void SetIsEnabled(bool enabled);
    bool isPressed() const { return pressed_; }
    /// The target's colour when idle (taken when the button wakes; set it
    /// after changing the widget's colour by code).
    Color defaultColor() const { return default_; }
    void SetDefaultColor(Color c);

    void OnUiPress(bool pressed) override;
    void OnUiClick() override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    UiWidget* Target() const;
    void ShowState();

    Color default_ = Color::White();
    bool pressed_ = false;
    bool enabled_ = true;
};

}  // namespace kav
