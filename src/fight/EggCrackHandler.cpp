#include "fight/EggCrackHandler.h"

#include <cmath>
#include <memory>

#include "fight/EggController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RgbaImage.h"

namespace kav {

namespace {
constexpr int TILE = 128;
const Color CRACK_COLOR = Color::Bytes(52, 34, 20, 235);

// The texture repeats every half in both directions and the overlay shows a
// quarter of it (scale 0.5). The shell's spin scrolls the skin by up to half
// the texture sideways, so the sideways offset stays within a quarter: the
// texture coordinates never leave the picture, and the cracks run on
// seamlessly as the egg turns.
constexpr float TEXTURE_SCALE = 0.5f;
constexpr float OFFSET_RANGE_U = 0.25f;
constexpr float OFFSET_RANGE_V = 0.5f;

// Paints a stroke of `width` pixels from a to b into every tile (the tile
// wraps, so the pattern runs on across tile edges).
void Stroke(RgbaImage& img, Vector2 a, Vector2 b, float width) {
    const float len = Vector2::Distance(a, b);
    const int steps = std::max(1, static_cast<int>(len * 2));
    const int r = static_cast<int>(std::ceil(width));
    for (int s = 0; s <= steps; ++s) {
        const Vector2 p = Vector2::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps));
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                const float coverage = Mathf::Clamp01(width * 0.5f + 0.5f - d);
                if (coverage <= 0) continue;
                int x = (static_cast<int>(std::floor(p.x)) + dx) % TILE;
                int y = (static_cast<int>(std::floor(p.y)) + dy) % TILE;
                if (x < 0) x += TILE;
                if (y < 0) y += TILE;
                for (int ty = 0; ty < 2; ++ty)
                    for (int tx = 0; tx < 2; ++tx) {
                        uint8_t* px = img.At(x + tx * TILE, y + ty * TILE);
                        // Darkest wins: strokes crossing do not pile up into blots.
                        const uint8_t alpha = static_cast<uint8_t>(coverage * CRACK_COLOR.a * 255);
                        if (alpha <= px[3]) continue;
                        px[0] = static_cast<uint8_t>(CRACK_COLOR.r * 255);
                        px[1] = static_cast<uint8_t>(CRACK_COLOR.g * 255);
                        px[2] = static_cast<uint8_t>(CRACK_COLOR.b * 255);
                        px[3] = alpha;
                    }
            }
    }
}

// A crack: a jagged walk that narrows as it goes and sometimes forks.
void Crack(RgbaImage& img, uint64_t& state, Vector2 from, float heading, float width, int depth) {
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>((state >> 33) & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
    };
    Vector2 p = from;
    const int segments = 4 + static_cast<int>(next() * 4);
    for (int i = 0; i < segments; ++i) {
        heading += (next() - 0.5f) * 1.1f;
        const float step = 5 + next() * 6;
        const Vector2 q = p + Vector2{std::cos(heading), std::sin(heading)} * step;
        Stroke(img, p, q, width);
        p = q;
        width = std::max(1.f, width * 0.88f);
        if (depth < 1 && next() < 0.25f) Crack(img, state, p, heading + (next() < 0.5f ? 0.9f : -0.9f), width * 0.8f, depth + 1);
    }
}
}  // namespace

float EggCrackHandler::CrackOpacity(float health, float maxHealth) {
    const float span = maxHealth - HealthToReachFullCrack;
    if (span == 0) return health < maxHealth ? 1.f : 0.f;
    return Mathf::Clamp01(1 - (health - HealthToReachFullCrack) / span);
}

RgbaImage EggCrackHandler::PaintCracks() {
    RgbaImage img(TILE * 2, TILE * 2);
    uint64_t state = 0x5EEDC4AC;
    // Cracks start from a few points of impact and run outward.
    const Vector2 impacts[] = {{34, 44}, {96, 96}};
    for (Vector2 at : impacts)
        for (int k = 0; k < 3; ++k) Crack(img, state, at, static_cast<float>(k) * 2.09f + 0.5f, 2.4f, 0);
    return img;
}

void EggCrackHandler::RegisterTexture() {
    if (Resources::IsCached<RgbaImage>(CRACK_TEXTURE)) return;
    Resources::Register<RgbaImage>(CRACK_TEXTURE, [] { return std::make_shared<RgbaImage>(PaintCracks()); });
}

void EggCrackHandler::Start() {
    controller = gameObject()->GetComponentInParent<EggController>();
    if (!MeshToCrack) MeshToCrack = gameObject()->GetComponentInChildren<MeshRenderer>(true);
    MeshRenderer* shell = MeshToCrack.get();
    if (shell && !CrackEggMaterial) {
        RegisterTexture();
        GameObject* overlay = GameObject::Create("Crack", &shell->transform());
        auto* r = overlay->AddComponent<MeshRenderer>();
        r->shape = shell->shape;
        r->size = shell->size;
        r->points = shell->points;
        r->sortingOrder = shell->sortingOrder + 1;
        r->material().mainTexture = CRACK_TEXTURE;
        r->material().textureScale = {TEXTURE_SCALE, TEXTURE_SCALE};
        r->material().textureOffset = {Random::Range(0.f, 1.f) * OFFSET_RANGE_U, Random::Range(0.f, 1.f) * OFFSET_RANGE_V};
        r->material().color = Color::White().WithAlpha(0);
        CrackEggMaterial = r;
    }
    if (EggController* egg = controller.get()) {
        egg->HealthChanged.Subscribe(this, &EggCrackHandler::HandleHealthChanged);
        subscribed_ = true;
        HandleHealthChanged();
    }
}

void EggCrackHandler::OnDestroy() {
    if (!subscribed_) return;
    if (EggController* egg = controller.get()) egg->HealthChanged.Unsubscribe(this, &EggCrackHandler::HandleHealthChanged);
    subscribed_ = false;
}

void EggCrackHandler::HandleHealthChanged() {
    EggController* egg = controller.get();
    if (!egg) return;
    opacity_ = CrackOpacity(egg->Health(), egg->MaxHealth);
    Follow();
}

void EggCrackHandler::LateUpdate() { Follow(); }

// The overlay goes where the shell goes: hidden with it, faded with it and
// turned with its spin.
void EggCrackHandler::Follow() {
    MeshRenderer* overlay = CrackEggMaterial.get();
    MeshRenderer* shell = MeshToCrack.get();
    if (!overlay) return;
    const float shellAlpha = shell ? shell->material().color.a : 1.f;
    overlay->material().color = Color::White().WithAlpha(opacity_ * shellAlpha);
    if (!shell) return;
    overlay->SetEnabled(shell->enabled());
    Vector3 e = overlay->transform().localEulerAngles();
    e.y = shell->transform().localEulerAngles().y;
    overlay->transform().SetLocalEulerAngles(e);
}

}  // namespace kav
