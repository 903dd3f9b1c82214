/*
 * Paints a star of cracks and shows it as a pooled quad that fades out where an egg broke. Show
 * takes a mark from the pool that MarkTemplate identifies, with Build making the object, and a
 * tween hands it back once it is transparent. The quad refers to its picture by name only, so
 * RegisterTexture has to run before that name can be found.
 */
#include "fight/EggCrackMark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>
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
constexpr int RAYS = 7;

const Template& MarkTemplate() {
    static const Template mark{EggTemplates::CRACK_MARK, Build};
    return mark;
}

// A fixed generator: the picture is the same on every run.
struct Lcg {
    // The product wraps at 32 bits. Dropping the low 8 bits leaves 24, which a float holds
    // exactly, so Next stays below 1.
    uint32_t s = 0x2545f491u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
};

void Line(RgbaImage& img, Vector2 a, Vector2 b, float width, Color color) {
    // Circles sit about half a width apart so they merge into a stroke: a distance of 0.2 at width
    // 0.028 gives 14 steps, hence 15 circles.
    const int steps = std::max(2, static_cast<int>(Vector2::Distance(a, b) / (width * 0.5f)));
    for (int k = 0; k <= steps; ++k)
        ProceduralTexture::DrawCircle(img, Vector2::Lerp(a, b, static_cast<float>(k) / steps), width, width * 0.4f, color);
}

}  // namespace

RgbaImage Paint() {
    RgbaImage img(TEXTURE_SIZE, TEXTURE_SIZE);
    const Color edge = Color::Bytes(70, 45, 25, 200);
    const Color light = Color::Bytes(255, 250, 230, 255);
    Lcg rng;
    const Vector2 centre{0.5f, 0.5f};
    // Straight rays with one kink each, thick at the centre: a shell-like
    // crack, drawn twice so that a dark edge frames a bright core.
    std::vector<std::array<Vector2, 3>> rays;
    for (int r = 0; r < RAYS; ++r) {
        // Each ray strays at most half a sector from its start, so neighbours never cross at the
        // root: ray 2 lies between about 103 and 129 degrees.
        const float angle = (static_cast<float>(r) + rng.Next() * 0.5f) / RAYS * 2 * PI;
        // The length stays below 0.45, so a ray from the centre at 0.5 ends inside the picture.
        const float length = 0.28f + rng.Next() * 0.17f;
        const float kink = (rng.Next() - 0.5f) * 0.6f;
        const Vector2 dir{std::cos(angle), std::sin(angle)};
        const Vector2 bent{std::cos(angle + kink), std::sin(angle + kink)};
        const Vector2 mid = centre + dir * (length * 0.5f);
        rays.push_back({centre, mid, mid + bent * (length * 0.5f)});
    }
    // All dark edges are painted before any bright core; finishing ray by ray would let a later
    // edge cover an earlier core near the centre.
    for (int pass = 0; pass < 2; ++pass) {
        const Color c = pass == 0 ? edge : light;
        const float grow = pass == 0 ? 0.01f : 0.f;
        for (const auto& ray : rays) {
            Line(img, ray[0], ray[1], 0.028f + grow, c);
            Line(img, ray[1], ray[2], 0.016f + grow, c);
        }
        ProceduralTexture::DrawCircle(img, centre, 0.07f + grow, 0.02f, c);
    }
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
    // One below the shell's order, so shells are drawn over the mark.
    r->sortingOrder = EggTemplates::SHELL_SORTING_ORDER - 1;
    return mark;
}

GameObject* Show(Vector3 position) {
    Pool::CreatePool(MarkTemplate());
    GameObject* mark = Pool::Spawn(MarkTemplate(), position);
    if (!mark) return nullptr;
    auto* r = mark->GetComponent<MeshRenderer>();
    if (!r) return mark;
    // A reused mark ended its last fade at alpha 0 and would stay invisible without this.
    r->material().color = Color::White();
    // A leftover tween could otherwise fade or recycle the mark during its new use.
    Tweens::Kill(mark);
    Tweens::ColorTo(
        mark, [r] { return r->material().color; }, [r](Color c) { r->material().color = c; },
        Color::White().WithAlpha(0), FADE_SECONDS)
        .SetEase(Ease::InQuad)
        .OnComplete([mark] { Pool::Recycle(mark); });
    // The mark returns to the pool after FADE_SECONDS, so callers should not keep this pointer
    // longer.
    return mark;
}

}  // namespace kav::EggCrackMark
