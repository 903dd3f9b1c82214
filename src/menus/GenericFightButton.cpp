/*
 * Passes presses and clicks of one UiButton on to the fight's event hub. Start finds the button on
 * the same object and subscribes to both signals, Raise turns either into the events chosen by the
 * flags, and OnDestroy undoes the subscriptions.
 */
#include "menus/GenericFightButton.h"

#include "core/GameEventManager.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"

namespace kav {

void GenericFightButton::Start() {
    button_ = gameObject()->GetComponent<UiButton>();
    UiButton* b = button_.get();
    if (!b) {
        Log::Warn("GenericFightButton: {} has no button", gameObject()->name);
        return;
    }
    b->onPress.Subscribe(this, &GenericFightButton::Pressed);
    b->onClick.Subscribe(this, &GenericFightButton::Clicked);
}

void GenericFightButton::OnDestroy() {
    // Empty when Start found no button or the button has gone first.
    if (UiButton* b = button_.get()) {
        b->onPress.Unsubscribe(this, &GenericFightButton::Pressed);
        b->onClick.Unsubscribe(this, &GenericFightButton::Clicked);
    }
}

void GenericFightButton::Pressed(UiButton*, bool down) {
    if (down) Raise(false);
}

void GenericFightButton::Clicked(UiButton*) { Raise(true); }

// The flags are read at each call, so they can change at any time. Only the click logs, giving one
// log line per tap.
void GenericFightButton::Raise(bool logIt) {
    if (!shouldWorkOnPress) return;
    if (isButtonJump) {
        if (logIt) Log::Info("Jump Button Clicked");
        GameEventManager::TriggerJumpClicked();
    }
    if (isButtonLeft) {
        if (logIt) Log::Info("Left Button Clicked");
        GameEventManager::TriggerLeftButtonClicked();
    }
    if (isButtonRight) {
        if (logIt) Log::Info("Right Button Clicked");
        GameEventManager::TriggerRightButtonClicked();
    }
}

}  // namespace kav
