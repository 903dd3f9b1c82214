#pragma once
// ParticleSettings: the definition of one particle system, with defaults —
// what an effect in assets/effects.json describes, and what a behaviour may
// change before it plays the effect (the jump trail takes the egg's colour,
// the bottom-kick puff a size that grows with the blow).
//
// Units: seconds of game time, world units, degrees. Directions are as the
// player sees them (0 = screen right, 90 = up, 180 = screen left, 270 =
// down) and turn with the object's rotation; gravity is a world acceleration.

#include "platform/engine/Math.h"

#include <array>
#include <string>
#include <vector>

namespace kav {

/// A value picked uniformly in [min, max] for each particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

/// A curve over a particle's life (t 0 at birth, 1 at death) through up to
/// MAX_KEYS keys in order of t, straight between keys and flat beyond them.
/// No keys: 1 throughout.
struct LifeCurve {
    static constexpr int MAX_KEYS = 6;
    struct Key {
        float t = 0;
        float value = 1;
    };
    std::array<Key, MAX_KEYS> keys{};
    int count = 0;

    float Evaluate(float t) const;
    /// Appends a key; false when full.
    bool Add(float t, float value);
};

/// A colour over a particle's life, like LifeCurve. No keys: white.
struct LifeGradient {
    static constexpr int MAX_KEYS = 6;
    struct Key {
        float t = 0;
        Color color;
    };
    std::array<Key, MAX_KEYS> keys{};
    int count = 0;

    Color Evaluate(float t) const;
    bool Add(float t, Color color);
};

struct ParticleSettings {
    enum class Space { World, Local };
    /// How a particle is drawn.
    enum class Sprite {
        Soft,    ///< a disc fading to its edge (puffs, glows, snow)
        Disc,    ///< a hard-edged disc (drops of light, coins far away)
        Spark,   ///< a four-pointed star (shine, hits)
        Shard,   ///< a jagged triangle (shell pieces)
        Streak,  ///< stretched along its motion (rain, speed lines, dust trails)
        Ring,    ///< a thin circle (shock waves)
        Smoke,   ///< a soft cloudy puff
        Coin,    ///< a small gold coin
    };
    struct Burst {
        float time = 0;  ///< seconds into each cycle
        int count = 0;
    };

    std::string name;

    // Emission.
    float duration = 1;     ///< one cycle of emission
    bool looping = false;   ///< start a new cycle when one ends (until Stop)
    float startDelay = 0;   ///< before the first emission of a Play
    float rateOverTime = 0; ///< particles per second while emitting
    std::vector<Burst> bursts;
    int maxParticles = 64;  ///< particles alive at once (the buffer is made once)
    bool playOnAwake = false;

    // Where particles start: a point, or anywhere on a circle or box around it.
    float shapeRadius = 0;
    Vector2 shapeBox{0, 0};
    Vector3 offset{0, 0, 0};  ///< of this system's object from its effect's root

    // How they start.
    FloatRange lifetime{1};
    FloatRange speed{1};
    float direction = 90;   ///< as seen on screen, turned with the object
    float cone = 360;       ///< full width of the spread around `direction`
    FloatRange size{0.3f};
    FloatRange rotation{0};
    FloatRange angularVelocity{0};
    /// Each particle's colour is picked between these two (then tinted over life).
    Color startColor = Color::White();
    Color startColorAlt = Color::White();

    // How they move and change.
    Vector2 gravity{0, 0};
    float drag = 0;  ///< fraction of the speed lost per second
    LifeCurve sizeOverLife;
    LifeGradient colorOverLife;
    Space space = Space::World;

    // How they are drawn.
    Sprite sprite = Sprite::Soft;
    /// Streaks: length in world units per unit of speed (at least their size).
    float streakLength = 0.05f;
    int sortingOrder = 10;

    /// Picks a colour between the two start colours.
    void SetStartColor(Color c) { startColor = startColorAlt = c; }
    /// Every particle starts this big.
    void SetStartSize(float s) { size = FloatRange(s); }
};

}  // namespace kav
