#include "powers/FlyEffectChicken.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

void FlyEffectChicken::Awake() {
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        GameObject* seg = GameObject::Create("Trail Segment " + std::to_string(i), &transform());
        auto* r = seg->AddComponent<MeshRenderer>();
        r->shape = MeshRenderer::Shape::Quad;
        r->size = {0, 0};
        r->sortingOrder = sortingOrder;
        segments_.push_back(r);
    }
}

void FlyEffectChicken::Start() {
    // The template makes the trail switched on; an egg that has not flown yet
    // shows none.
    if (!wanted_) gameObject()->SetActive(false);
}

void FlyEffectChicken::OnEnable() {
    // A new flight starts a new streak, never one joined to the last flight.
    sampleCount_ = 0;
    for (MeshRenderer* r : segments_) r->size = {0, 0};
}

void FlyEffectChicken::StartEffect() {
    if (IsLowEndDevice()) return;
    wanted_ = true;
    gameObject()->SetActive(true);
}

void FlyEffectChicken::StopEffect() {
    wanted_ = false;
    gameObject()->SetActive(false);
}

bool FlyEffectChicken::IsOn() const { return gameObject()->activeInHierarchy(); }

std::vector<Vector3> FlyEffectChicken::Points() const {
    return {samples_.begin(), samples_.begin() + sampleCount_};
}

void FlyEffectChicken::LateUpdate() {
    Vector3 here = transform().position();
    for (int i = std::min(sampleCount_, SEGMENT_COUNT); i > 0; --i) samples_[static_cast<size_t>(i)] = samples_[static_cast<size_t>(i - 1)];
    samples_[0] = here;
    sampleCount_ = std::min(sampleCount_ + 1, SEGMENT_COUNT + 1);
    Place();
}

void FlyEffectChicken::Place() {
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        MeshRenderer* r = segments_[static_cast<size_t>(i)];
        if (i + 1 >= sampleCount_) {
            r->size = {0, 0};
            continue;
        }
        Vector3 a = samples_[static_cast<size_t>(i)], b = samples_[static_cast<size_t>(i + 1)];
        Vector2 d = (b - a).xy();
        float length = d.Magnitude();
        // Along the tail the streak thins and fades, so its end never shows an edge.
        float t = static_cast<float>(i) / SEGMENT_COUNT;
        Transform& tr = r->transform();
        tr.SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, a.z + depthOffset});
        tr.SetRotationZ(length > 1e-4f ? std::atan2(d.y, d.x) * RAD2DEG : 0.f);
        r->size = {length + width * 0.5f * (1 - t), width * (1 - t)};
        r->material().color = trailColor.WithAlpha(trailColor.a * (1 - t));
    }
}

}  // namespace kav
