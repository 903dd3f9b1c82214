/*
 * Turns one player's taps, keys and pad into a dive lean and an aim point for the egg above this
 * component. After Start has found that egg, the first caller in a frame, be it Update or a power
 * asking through ActedThisFrame or AimPoint, makes Read sample the devices, and later callers get
 * the stored reading. The super press stays outside that reading: Update checks it first, then
 * passes the lean to the egg.
 */
#include "fight/MultiInputEggController.h"

#include "core/GameEventManager.h"
#include "core/PlayerControls.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/InputEggController.h"
#include "fight/hud/ButtonSuperBar.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace kav {

using Action = PlayerControls::Action;

MultiInputEggController* MultiInputEggController::Of(const EggController* egg) {
    if (!egg) return nullptr;
    for (Transform* child : egg->transform().children())
        if (auto* input = child->gameObject()->GetComponent<MultiInputEggController>()) return input;
    return nullptr;
}

// Stretches the touched half to full width: on a 1000-pixel screen, x 250 and x 750 both become
// 500. The height is kept, and a width below 1 counts as 1.
Vector2 MultiInputEggController::FromHalf(Vector2 at, int width) {
    const float w = static_cast<float>(std::max(1, width));
    const float half = w * 0.5f;
    // Each half is the whole screen drawn at half the width.
    const float x = InLeftHalf(at.x, width) ? at.x * 2.f : (at.x - half) * 2.f;
    return {std::clamp(x, 0.f, w), at.y};
}

void MultiInputEggController::Start() {
    Transform* parent = transform().parent();
    EggController* egg = parent ? parent->gameObject()->GetComponentInParent<EggController>() : nullptr;
    if (!egg) Log::Warn("{} is not under an egg; player {}'s input goes nowhere", gameObject()->name, player + 1);
    eggControllerToControl = Ref<EggController>(egg);
}

bool MultiInputEggController::OwnsLeftHalf(int player) {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    Camera* camera = Camera::main();
    GameObject* mine = fight ? (player == 0 ? fight->SpawnPoint1 : fight->SpawnPoint2).get() : nullptr;
    GameObject* theirs = fight ? (player == 0 ? fight->SpawnPoint2 : fight->SpawnPoint1).get() : nullptr;
    if (!camera || !mine || !theirs) return player == 0;
    // Compared in screen pixels because world x grows toward the screen's left; comparing world
    // positions would swap the halves.
    return camera->WorldToScreenPoint(mine->transform.position()).x <
           camera->WorldToScreenPoint(theirs->transform.position()).x;
}

bool MultiInputEggController::TapInMyHalf(Vector2& at) const {
    const bool left = OwnsLeftHalf(player);
    for (const Touch& t : Input::touches()) {
        // Only a finger that lands this frame counts, so holding it down does not repeat the jump.
        // The first fitting touch wins.
        if (t.phase != TouchPhase::Began || UiSystem::IsTouchConsumed(t.fingerId)) continue;
        if (InLeftHalf(t.position.x, Input::screenWidth()) != left) continue;
        at = FromHalf(t.position, Input::screenWidth());
        return true;
    }
    return false;
}

float MultiInputEggController::AimAxis() const {
    const PlayerControls::Binding& b = PlayerControls::Of(player);
    auto held = [&](Action a) {
        return Input::GetKeyboardKey(b.KeyFor(a)) || Input::GetPadButton(b.pad, b.ButtonFor(a));
    };
    const float keys = (held(Action::Right) ? 1.f : 0.f) - (held(Action::Left) ? 1.f : 0.f);
    // Left and right held together cancel to 0, which lets the stick decide, just as with no key
    // held.
    return keys != 0 ? keys : Input::GetPadStick(b.pad);
}

Vector2 MultiInputEggController::OtherEggOnScreen() const {
    EggController* egg = eggControllerToControl.get();
    EggController* other = egg ? egg->OtherEgg() : nullptr;
    Camera* camera = Camera::main();
    if (!other || !camera) return {Input::screenWidth() * 0.5f, 0};
    return camera->WorldToScreenPoint(other->transform().position());
}

const MultiInputEggController::Reading& MultiInputEggController::Read() {
    if (readFrame_ == Time::frameCount) return reading_;
    readFrame_ = Time::frameCount;
    // Cleared before the pause check, so a paused frame reports no action instead of repeating the
    // last one.
    reading_ = {};
    if (InputEggController::ControllerIsPaused) return reading_;

    const PlayerControls::Binding& b = PlayerControls::Of(player);
    Vector2 tap;
    // A tap ends the reading, so a jump key pressed in the same frame is dropped.
    if (TapInMyHalf(tap)) {
        reading_.acted = true;
        reading_.lean = InputEggController::NormalizedScreenX(tap.x, Input::screenWidth());
        reading_.aim = tap;
        return reading_;
    }
    if (Input::GetKeyboardKeyDown(b.KeyFor(Action::Jump)) || Input::GetPadButtonDown(b.pad, b.ButtonFor(Action::Jump))) {
        const float axis = AimAxis();
        reading_.acted = true;
        reading_.lean = axis;
        // Full right aim on a 1000-pixel screen puts the point 125 pixels right of the other egg.
        reading_.aim = OtherEggOnScreen() + Vector2{axis * KEY_AIM_SHIFT * static_cast<float>(Input::screenWidth()), 0};
    }
    return reading_;
}

bool MultiInputEggController::ActedThisFrame() { return Read().acted; }

Vector2 MultiInputEggController::AimPoint() { return Read().aim; }

void MultiInputEggController::FireSuperIfPressed() {
    const PlayerControls::Binding& b = PlayerControls::Of(player);
    if (!Input::GetKeyboardKeyDown(b.KeyFor(Action::Super)) && !Input::GetPadButtonDown(b.pad, b.ButtonFor(Action::Super)))
        return;
    // A press while the power cannot fire is dropped, not kept for later.
    if (!ButtonSuperBar::CanFire(eggControllerToControl.get())) return;
    if (player == 0)
        GameEventManager::TriggerSuperBarFinishUser();
    else
        GameEventManager::TriggerSuperBarFinishOpponent();
}

void MultiInputEggController::Update() {
    EggController* egg = eggControllerToControl.get();
    // FireSuperIfPressed has no pause check of its own, so this one must come before it.
    if (!egg || InputEggController::ControllerIsPaused) return;
    FireSuperIfPressed();
    const Reading& r = Read();
    if (r.acted) egg->makeJumpForDiveKick(r.lean);
}

}  // namespace kav
