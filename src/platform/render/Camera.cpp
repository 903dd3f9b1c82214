/*
 * Keeps a list of enabled cameras, picks the main one from it, and converts between world and
 * screen coordinates. Enabling appends a camera and disabling removes it, so list order is
 * enabling order. Both conversions share PixelsPerUnit and have to stay exact inverses.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"

namespace kav {

int Camera::screenWidth = 1280;
int Camera::screenHeight = 720;

namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cams;
    return cams;
}
}  // namespace

// Drops references to destroyed cameras first, then searches from the back, so the most recently
// enabled camera wins and re-enabling one puts it in front of the others.
Camera* Camera::main() {
    auto& cams = Cameras();
    std::erase_if(cams, [](const Ref<Camera>& c) { return !c; });
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if (Camera* c = it->get(); c->isActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() { Cameras().push_back(Ref<Camera>(this)); }

void Camera::OnDisable() {
    auto& cams = Cameras();
    std::erase_if(cams, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

// A height of 720 and a size of 8 give 720 / 16 = 45. The 0.01 floor prevents division by zero.
float Camera::PixelsPerUnit(int height) const {
    if (height <= 0) height = screenHeight;
    return static_cast<float>(height) / (2 * std::max(orthographicSize, 0.01f));
}

// On a 1280 × 720 screen at 45 pixels per unit, with camera and offset at 0, world (2, 1) lands at
// (640 - 90, 360 + 45) = (550, 405).
Vector2 Camera::WorldToScreenPoint(Vector3 world, int width, int height) const {
    if (width <= 0) width = screenWidth;
    if (height <= 0) height = screenHeight;
    const float ppu = PixelsPerUnit(height);
    Vector3 c = transform().position();
    // Looking toward −z from +z: world +x runs to the screen's left.
    float sx = width * 0.5f - (world.x - c.x - offset.x) * ppu;
    float sy = height * 0.5f + (world.y - c.y - offset.y) * ppu;
    return {sx, sy};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen, int width, int height) const {
    if (width <= 0) width = screenWidth;
    if (height <= 0) height = screenHeight;
    const float ppu = PixelsPerUnit(height);
    Vector3 c = transform().position();
    float wx = c.x + offset.x - (screen.x - width * 0.5f) / ppu;
    float wy = c.y + offset.y + (screen.y - height * 0.5f) / ppu;
    return {wx, wy, 0};
}

}  // namespace kav
