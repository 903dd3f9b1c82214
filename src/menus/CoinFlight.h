#pragma once
// CoinFlight: gold coins flying across the interface from one point to
// another — the end-of-match screen's payout flying to the gold counter. The
// coins leave one after another `spacing` seconds apart, each taking
// `flightSeconds` along a curve that bulges upward, shrinking a little as it
// lands; a coin that lands plays the coin sound and goes hidden.
//
// Its object lies under an interface root or panel; `from` and `to` are in
// that root's coordinates (canvas units). The coins are made once, when the
// first flight asks for them, and reused. Real seconds: the fight's speed
// does not change a flight. Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class UiSprite;

class CoinFlight : public Behaviour {
public:
    /// The coin's picture and size on screen.
    const char* textureName = "";
    Vector2 coinSize{56, 56};
    int depth = 20;
    /// The sound of a landing coin (none: silent).
    Ref<AudioSource> landingSound;

    /// Starts `count` coins from `from` to `to`.
    void Fly(int count, float spacing, float flightSeconds, Vector2 from, Vector2 to);
    /// Coins on their way now (left and not landed).
    int flyingCount() const;
    /// Coins that have landed since the last Fly.
    int landedCount() const { return landed_; }
    bool done() const { return started_ > 0 && landed_ == started_; }

protected:
    void Update() override;

private:
    struct Coin {
        Ref<UiSprite> sprite;
        float leavesAt = 0;
        bool landed = true;
    };
    void Place(Coin& coin, float t);

    std::vector<Coin> coins_;
    Vector2 from_{}, to_{};
    float clock_ = 0;
    float flightSeconds_ = 1;
    int started_ = 0;
    int landed_ = 0;
};

}  // namespace kav
