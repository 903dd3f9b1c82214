#include "fight/EggCrackMark.h"

#include <cmath>
#include <memory>

#include "fight/EggTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::EggCrackMark {

namespace {

constexpr int TEXTURE_SIZE = 128;
constexpr int RAYS = 9;

const Template& MarkTemplate() {
    static const Template mark{EggTemplates::CRACK_MARK, Build};
    return mark;
}

// A fixed generator: the picture is the same on every run.
struct Lcg {
    uint32_t s = 0x2545f491u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
};

}  // namespace

RgbaImage Paint() {
    RgbaImage img(TEXTURE_SIZE, TEXTURE_SIZE);
    const Color ink = Color::Bytes(60, 40, 25, 235);
    Lcg rng;
    for (int r = 0; r < RAYS; ++r) {
        // Each ray wanders outward from the centre, thinning as it goes, and
        // may fork once.
        float angle = (static_cast<float>(r) + rng.Next() * 0.6f) / RAYS * 2 * PI;
        Vector2 p{0.5f, 0.5f};
        float width = 0.014f;
        const int steps = 14 + static_cast<int>(rng.Next() * 8);
        for (int i = 0; i < steps; ++i) {
            angle += (rng.Next() - 0.5f) * 0.7f;
            const Vector2 next = p + Vector2(std::cos(angle), std::sin(angle)) * 0.025f;
            for (int k = 0; k < 4; ++k)
                ProceduralTexture::DrawCircle(img, Vector2::Lerp(p, next, k / 4.f), width, 0.004f, ink);
            p = next;
            width = std::max(0.004f, width * 0.9f);
            if (p.x < 0.04f || p.x > 0.96f || p.y < 0.04f || p.y > 0.96f) break;
        }
    }
    ProceduralTexture::DrawCircle(img, {0.5f, 0.5f}, 0.05f, 0.03f, ink);
    return img;
}

void RegisterTexture() {
    Resources::Register<RgbaImage>(TEXTURE, [] { return std::make_shared<RgbaImage>(Paint()); });
}

GameObject* Build() {
    GameObject* mark = GameObject::Create("EggCrackMark");
    auto* r = mark->AddComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Quad;
    r->size = {SIZE, SIZE};
    r->material().mainTexture = TEXTURE;
    r->sortingOrder = EggTemplates::SHELL_SORTING_ORDER - 1;
    return mark;
}

GameObject* Show(Vector3 position) {
    Pool::CreatePool(MarkTemplate());
    GameObject* mark = Pool::Spawn(MarkTemplate(), position);
    if (!mark) return nullptr;
    auto* r = mark->GetComponent<MeshRenderer>();
    if (!r) return mark;
    r->material().color = Color::White();
    Tweens::Kill(mark);
    Tweens::ColorTo(
        mark, [r] { return r->material().color; }, [r](Color c) { r->material().color = c; },
        Color::White().WithAlpha(0), FADE_SECONDS)
        .SetEase(Ease::InQuad)
        .OnComplete([mark] { Pool::Recycle(mark); });
    return mark;
}

}  // namespace kav::EggCrackMark
