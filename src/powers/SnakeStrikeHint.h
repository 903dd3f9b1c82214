#pragma once
// SnakeStrikeHint: while the player's snake waits under the floor, a marker
// on the floor over it and the line "Tap to strike!" tell the player where
// the snake is and that a tap makes it strike. The marker pulses; it hides
// while a strike is in the air and moves to where the snake sank back. The
// line goes once the player has struck. The hint removes itself when the
// snake's power ends or its egg is gone.
//
// Made by the snake power (Create) for the player's egg only; the computer's
// snake needs no sign.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggSuperPowerController;
class MeshRenderer;
class TextMesh;

class SnakeStrikeHint : public Behaviour {
public:
    /// Localisation key of the line.
    static constexpr const char* TAP_TO_STRIKE_KEY = "Tap to strike!";
    /// World height of the marker: on the arena floor's surface.
    static constexpr float MARKER_Y = -7.8f;
    /// The line's height over the marker (world units).
    static constexpr float LINE_LIFT = 1.6f;
    /// Pulses of the marker per second.
    static constexpr float PULSE_RATE = 2.f;

    Ref<EggSuperPowerController> snake;
    Ref<MeshRenderer> marker;
    Ref<TextMesh> line;

    /// A hint over `snake`'s egg, in the active scene.
    static SnakeStrikeHint* Create(EggSuperPowerController& snake);

    /// Whether the hint shows now (marker, line).
    bool MarkerShown() const;
    bool LineShown() const;

protected:
    void LateUpdate() override;

private:
    bool struck_ = false;
};

}  // namespace kav
