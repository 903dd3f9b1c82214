#pragma once
// CoinFlyAnimator: one flying coin of the interface (gold or energy), taken
// from its template's pool. FlyTo puts it in front of `parent` at `from` and
// flies it to `to` (both local points of `parent`, canvas units) in
// `duration` seconds with an ease-out cubic curve, turning its model five
// times about the vertical axis meanwhile (the picture narrows and widens).
// With ScaleTo ≠ 1 the coin is drawn at ScaleTo and its model grows from
// ScaleFrom to full size over the flight; with both 1 nothing is scaled. A
// coin sound plays as it leaves (the six sounds take turns); at the end the
// coin goes back to its pool.
//
// Game seconds. Main thread only.

#include <array>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace kav {

class Transform;

class CoinFlyAnimator : public Behaviour {
public:
    static constexpr int MaxSound = 6;
    static constexpr float FLIGHT_SECONDS = 1.f;
    static constexpr float TURNS = 5.f;
    static constexpr const char* ENERGY_TEMPLATE = "EnergyCoinFly";
    static constexpr const char* GOLD_TEMPLATE = "GoldCoinFly";
    /// The next entry of CoinSoundFXList to play.
    static int lastCoin;

    Ref<GameObject> CoinModel;
    std::array<std::string, MaxSound> CoinSoundFXList{};
    /// Depth above `parent`'s widgets the coin is drawn at.
    int RenderQueue = 10;

    /// The pooled flying energy coin and gold coin (registered on first use).
    static const Template& EnergyCoin();
    static const Template& GoldCoin();
    /// Takes a coin of `coin`'s pool under `parent` and flies it.
    static CoinFlyAnimator* Send(const Template& coin, Vector2 from, Vector2 to, Transform* parent,
                                 float ScaleFrom = 1, float ScaleTo = 1, float duration = FLIGHT_SECONDS);

    void FlyTo(Vector2 from, Vector2 to, Transform* parent, float ScaleFrom, float ScaleTo,
               float duration = FLIGHT_SECONDS);
    bool flying() const { return flying_; }

private:
    void Land();
    bool flying_ = false;
};

}  // namespace kav
