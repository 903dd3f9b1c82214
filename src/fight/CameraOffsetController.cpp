#include "fight/CameraOffsetController.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace kav {

void CameraOffsetController::Start() {
    Camera* cam = Camera::main();
    camera_ = Ref<Camera>(cam);
    startpos = transform().position();
    if (!cam) return;
    camerastartpos = cam->transform().position();
    distanceMultiplier = Mathf::Clamp(camerastartpos.z - startpos.z, 1.f, 100.f);
}

// After the frame's updates, so the layer answers the camera's move of the
// same frame and never trails it by one.
void CameraOffsetController::LateUpdate() {
    Camera* cam = camera_.get();
    if (!cam) return;
    Vector3 p = transform().position();
    p.x = startpos.x + (cam->transform().position().x - camerastartpos.x) * cameraOffsetMultiplier * distanceMultiplier;
    transform().SetPosition(p);
}

}  // namespace kav
