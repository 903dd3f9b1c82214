/*
 * Turns touch calls into events and keeps the widget's colour in step with two flags, enabled and
 * pressed. Each change of a flag is followed by ShowState, which computes the colour afresh from
 * default_, so tints never pile up.
 */
#include "platform/ui/UiButton.h"

#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiWidget.h"

namespace kav {

UiWidget* UiButton::Target() const {
    if (UiWidget* w = tweenTarget.get()) return w;
    return gameObject()->GetComponent<UiWidget>();
}

void UiButton::Awake() {
    if (!gameObject()->GetComponent<UiCollider>()) gameObject()->AddComponent<UiCollider>();
    // Taken before any tint is applied, as later states are all derived from it.
    if (UiWidget* w = Target()) default_ = w->color;
}

bool UiButton::isEnabled() const { return enabled_; }

void UiButton::SetIsEnabled(bool enabled) {
    enabled_ = enabled;
    if (UiCollider* c = gameObject()->GetComponent<UiCollider>()) c->SetEnabled(enabled);
    if (!enabled) pressed_ = false;
    ShowState();
}

void UiButton::SetDefaultColor(Color c) {
    default_ = c;
    ShowState();
}

void UiButton::ShowState() {
    UiWidget* w = Target();
    if (!w) return;
    // Disabled wins over pressed. A press multiplies each channel: a default red of 0.8 with the
    // usual 0.75 shows as 0.6.
    Color c = !enabled_ ? disabledColor : pressed_ ? Color{default_.r * pressedColor.r, default_.g * pressedColor.g,
                                                          default_.b * pressedColor.b, 1}
                                                    : default_;
    w->color = c.WithAlpha(w->color.a);
}

void UiButton::OnUiPress(bool pressed) {
    // Only new presses are refused. A release still passes when disabled, so listeners that heard
    // the press can hear its end.
    if (!enabled_ && pressed) return;
    pressed_ = pressed;
    ShowState();
    onPress.Raise(this, pressed);
}

std::string UiButton::clickSound;

void UiButton::OnUiClick() {
    if (!enabled_) return;
    if (!silent && !clickSound.empty()) Audio::PlayOneShot(Audio::Clip(clickSound));
    onClick.Raise(this);
}

void UiButton::OnDisable() {
    // A button hidden under a finger must not stay dark when shown again.
    if (pressed_) {
        pressed_ = false;
        ShowState();
    }
}

}  // namespace kav
