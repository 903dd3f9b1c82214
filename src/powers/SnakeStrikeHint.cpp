/*
 * Builds and drives the sign that shows where the snake waits. Create makes a root with a circle
 * and a text as its children and hands the hint references to both and to the power. LateUpdate
 * then reads the power's flags each frame to move the root, switch the two parts on or off, or
 * destroy the whole sign.
 */
#include "powers/SnakeStrikeHint.h"

#include <cmath>

#include "core/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
constexpr Vector2 MARKER_SIZE{1.6f, 1.6f};
constexpr float LINE_SIZE = 0.75f;
// Over the arena's front layers, so the floor never hides the sign.
constexpr int HINT_SORTING_ORDER = 450;
const Color MARKER_COLOR = Color::Bytes(255, 230, 90);
}  // namespace

SnakeStrikeHint* SnakeStrikeHint::Create(EggSuperPowerController& snake) {
    GameObject* root = GameObject::Create("SnakeStrikeHint");
    GameObject* spot = GameObject::Create("SnakeStrikeHintMarker", &root->transform);
    auto* ring = spot->AddComponent<MeshRenderer>();
    ring->shape = MeshRenderer::Shape::Circle;
    ring->size = MARKER_SIZE;
    ring->sortingOrder = HINT_SORTING_ORDER;
    ring->material().color = MARKER_COLOR.WithAlpha(0.8f);

    GameObject* text = GameObject::Create("SnakeStrikeHintLine", &root->transform);
    text->transform.SetLocalPosition({0, LINE_LIFT, 0});
    auto* mesh = text->AddComponent<TextMesh>();
    mesh->text = Localization::Get(TAP_TO_STRIKE_KEY);
    mesh->characterSize = LINE_SIZE;
    mesh->style.bold = true;
    mesh->style.outline = 3;
    mesh->sortingOrder = HINT_SORTING_ORDER;

    auto* hint = root->AddComponent<SnakeStrikeHint>();
    hint->snake = Ref<EggSuperPowerController>(&snake);
    hint->marker = Ref<MeshRenderer>(ring);
    hint->line = Ref<TextMesh>(mesh);
    // Needs the three references set above. SnakePowerActive must already be true when Create is
    // called, or this very call destroys the new hint.
    hint->LateUpdate();  // in place from its first frame
    return hint;
}

bool SnakeStrikeHint::MarkerShown() const {
    const MeshRenderer* m = marker.get();
    return m && m->isVisible();
}

bool SnakeStrikeHint::LineShown() const {
    const TextMesh* t = line.get();
    return t && t->isVisible();
}

void SnakeStrikeHint::LateUpdate() {
    EggSuperPowerController* power = snake.get();
    if (!power || !power->SnakePowerActive) {
        GameObject::Destroy(gameObject());
        return;
    }
    const bool waiting = !power->SnakeHitting && !power->SnakePowerIsEnding;
    // Set once and not cleared: after the first strike the marker comes back, but the line stays
    // hidden.
    if (power->SnakeHitting) struck_ = true;
    const Vector3 under = power->transform().position();
    // Only x and z come from the power's object; the fixed height keeps the marker on the floor
    // even when that object is in the air.
    transform().SetPosition({under.x, MARKER_Y, under.z});
    if (MeshRenderer* m = marker.get()) {
        m->SetEnabled(waiting);
        // pulse swings between 0 and 1, so alpha runs from 0.45 to 0.9 and scale from 0.85 to 1.1,
        // twice a second.
        const float pulse = 0.5f + 0.5f * std::sin(Time::time * PULSE_RATE * 2 * PI);
        m->material().color = MARKER_COLOR.WithAlpha(0.45f + 0.45f * pulse);
        m->transform().SetLocalScale(Vector3{1, 1, 1} * (0.85f + 0.25f * pulse));
    }
    if (TextMesh* t = line.get()) t->SetEnabled(waiting && !struck_);
}

}  // namespace kav
