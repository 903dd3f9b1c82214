#include "powers/PowerBurst.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

void PowerBurst::OnEnable() { Play(); }

void PowerBurst::Play() {
    elapsed_ = 0;
    playing_ = true;
    Apply(0);
}

void PowerBurst::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime;
    const float t = duration > 0 ? Mathf::Clamp01(elapsed_ / duration) : 1.f;
    Apply(t);
    if (t >= 1) playing_ = false;
}

void PowerBurst::Apply(float t) {
    // Eased out so the ring leaps open and then lingers as it fades.
    const float grow = 1 - (1 - t) * (1 - t);
    const float size = startSize + (endSize - startSize) * grow;
    const auto renderers = gameObject()->GetComponentsInChildren<MeshRenderer>(true);
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        // Inner rings trail the outer one a little, which reads as a shock wave.
        const float ring = 1.f - 0.22f * static_cast<float>(i);
        r->size = {size * ring, size * ring};
        Color c = color;
        c.a = color.a * (1 - t) * (i == 0 ? 1.f : 0.6f);
        r->material().color = c;
    }
}

}  // namespace kav
