#pragma once
// CameraOffsetController: a parallax background layer. It remembers where it
// and the camera stood at start and, every frame after the camera has moved,
// shifts the layer sideways by the camera's sideways travel × 0.02 × its
// depth distance (camera depth − layer depth, clamped to 1 … 100): far layers
// go along with the camera, near ones hardly move.
//
// The camera is the main camera, read at start. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class Camera;

class CameraOffsetController : public Behaviour {
public:
    static constexpr float cameraOffsetMultiplier = 0.02f;

    Vector3 startpos{0, 0, 0};
    Vector3 camerastartpos{0, 0, 0};
    float distanceMultiplier = 1;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Ref<Camera> camera_;
};

}  // namespace kav
