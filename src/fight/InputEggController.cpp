/*
 * Binds the controller to the egg above it once, in Start, and then polls input every frame,
 * passing one horizontal value to that egg. The latest controller to wake is the one instance()
 * returns.
 */
#include "fight/InputEggController.h"

#include "fight/EggController.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace kav {

bool InputEggController::ControllerIsPaused = false;

namespace {
Ref<InputEggController>& Latest() {
    static Ref<InputEggController> latest;
    return latest;
}
}  // namespace

InputEggController* InputEggController::instance() { return Latest().get(); }

void InputEggController::Awake() { Latest() = Ref<InputEggController>(this); }

void InputEggController::Start() {
    Transform* parent = transform().parent();
    EggController* egg = parent ? parent->gameObject()->GetComponentInParent<EggController>() : nullptr;
    if (!egg) Log::Warn("{} is not under an egg; its taps go nowhere", gameObject()->name);
    eggControllerToControl = Ref<EggController>(egg);
}

float InputEggController::NormalizedScreenX(float pixelX, int screenWidth) {
    // A screen without width counts as a tap in the middle. On a screen 1280 wide, x = 960 gives 2
    // × 960 / 1280 − 1 = 0.5.
    if (screenWidth <= 0) return 0;
    return 2.f * pixelX / static_cast<float>(screenWidth) - 1.f;
}

void InputEggController::Update() {
    if (ControllerIsPaused) return;
    EggController* egg = eggControllerToControl.get();
    if (!egg) return;
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            // A finger the interface took (the super button) is no jump.
            if (t.phase != TouchPhase::Began || UiSystem::IsTouchConsumed(t.fingerId)) continue;
            egg->makeJumpForDiveKick(NormalizedScreenX(t.position.x, Input::screenWidth()));
            return;
        }
        // Fingers that are merely held, or that the interface took, still end the frame here, so
        // the space key is not read meanwhile.
        return;
    }
    if (Input::GetKeyDown(Key::Space)) egg->makeJumpForDiveKick(Input::GetAxisHorizontal());
}

}  // namespace kav
