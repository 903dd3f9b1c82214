#include "fight/EggRotateController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace kav {

void EggRotateController::MakeTornodoEffect() {
    spinning_ = true;
    elapsed_ = 0;
}

void EggRotateController::StopTornadoEffect() {
    // Ending through the elapsed time lets Update settle the model the usual way.
    elapsed_ = timeForTornadoEffect;
}

void EggRotateController::Update() {
    if (spinning_) {
        elapsed_ += Time::deltaTime;
        if (elapsed_ < timeForTornadoEffect) {
            const float degreesPerSecond = 360.f * static_cast<float>(numberOfTurn) / timeForTornadoEffect;
            wantedTurn_ = elapsed_ * degreesPerSecond;
        } else {
            wantedTurn_ = 0;
            spinning_ = false;
        }
    }
    Vector3 e = transform().localEulerAngles();
    // A blend about one axis: the shorter way, like a spherical blend of the two rotations.
    e.y = Mathf::Repeat360(Mathf::LerpAngle(e.y, wantedTurn_, ROTATION_BLEND_PER_FRAME));
    transform().SetLocalEulerAngles(e);
}

}  // namespace kav
