#pragma once
// CollectableCoinHandler: a coin a broken opponent scattered, for the player
// to pick up. 0.2 s after it appears it can be claimed by a finger touching
// down within screen width × 70 / 1024 pixels of it: the match counts one
// more collected gold, the coin sparkles, plays one of its sounds, stops
// being simulated, floats away by (2, 20, 0) over 2 s and goes back to its
// pool after 1 s. A coin hitting anything but another coin clinks. When the
// match ends (GameEnded) every coin still out sparkles and goes back.
//
// On the coin template, next to its rigid body and collider. The coin is
// pooled: every time it is taken from its pool it starts afresh (not
// claimed, simulated, collectable after 0.2 s). Main thread only.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace kav {

class CollectableCoinHandler : public Behaviour {
public:
    static constexpr float COLLECTABLE_DELAY = 0.2f;
    /// The touch radius in pixels on a screen this many pixels wide is 70.
    static constexpr float TOUCH_RADIUS_PIXELS = 70;
    static constexpr float TOUCH_RADIUS_SCREEN_WIDTH = 1024;
    static constexpr float FLY_AWAY_SECONDS = 2;
    static constexpr float RETURN_TO_POOL_DELAY = 1;

    /// True while the coin cannot be claimed (just out, or already claimed).
    bool CoinClaimed = true;
    std::vector<std::string> CoinSoundFXList{"fx/coin1", "fx/coin2"};
    /// The sparkle's particle effect.
    std::string ShinyParticle = "shiny_coin";

    /// Whether a touch at `touch` (pixels) claims a coin seen at `coin` on a
    /// screen `screenWidth` pixels wide.
    static bool WithinReach(Vector2 touch, Vector2 coin, float screenWidth);

    void Claim();
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleGameEnded();
    void PlayCoinSound();
    void Sparkle();
    void SetSimulated(bool on);
    bool subscribed_ = false;
};

}  // namespace kav
