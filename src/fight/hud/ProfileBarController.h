#pragma once
// ProfileBarController: one bar of the fight HUD — a health bar, the red
// damage trail under it, or a super bar. The bar is a textured strip
// (a UiTexture on this object) inside a clipping frame: it slides sideways
// and scrolls its texture to show its fill. Fill values are fractions,
// 1 = full.
//
// Each frame: while `initialDelay` lasts nothing moves; then the fill moves
// the fraction `smoothnessOfFillingRate` of the way to its target (a blend
// per frame, not per second), and whenever it changed the strip is placed
// for it (see Update). Bars marked `isEchoLoginColorChanger` can cycle their
// colour between `initialColor` and `colorToChange` (a full super bar).
//
// Bound by the eggs at set-up; rates the fight uses: 0.3 for health, super
// and the damage trail, 0.07 for the opponent's health bar filling at start.

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCache.h"
#include "platform/engine/Math.h"

namespace kav {

class UiTexture;

class ProfileBarController : public Behaviour {
public:
    enum class BarFillingDirection { leftToRight = 0, rightToLeft = 1 };

    // ---- content ----
    BarFillingDirection fillingDirection = BarFillingDirection::leftToRight;
    float initialFillRate = 1;
    /// Seconds of game time before the bar starts moving.
    float initialDelay = 0;
    float smoothnessOfFillingRate = 0.05f;
    /// The strip's width is its local x scale times this.
    float multiplierScale = 10;
    Vector3 offsetVectorPosition{0, 0, 0};
    bool isEchoLoginColorChanger = false;
    Color colorToChange = Color::White();
    /// Seconds for one way of the colour cycle.
    float timeForColorChangeLoop = 0.5f;

    // ---- state ----
    float currentFillRate = 0;
    float nextFillRate = 0;
    float previousFillRate = -1;
    Vector3 initialLocalPosition{0, 0, 0};
    float offsetAccordingToFillRate = 0;
    bool changeColor = false;
    /// The strip's colour when the bar was made.
    Color initialColor = Color::White();

    /// Target fill; a positive `smoothness` also replaces the blend factor.
    void setFillRate(float fillRate, float smoothness);
    void setFillRateImmediate(float fillRate);
    void addFillRate(float fillRate);
    /// Target := current / max.
    void PointEarn(int userCurrentPoint, int userMaxPointLimit);
    float getFillRate() const { return currentFillRate; }
    void startChangeColor();
    void stopChangeColor();
    /// Current 0, target `initialFillRate`, previous −1.
    void Initialize();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    UiTexture* Strip() const;
    void PlaceStrip();

    bool positionTaken_ = false;
    float colorTime_ = 0;
    ComponentCache<UiTexture> strip_;  // asked for on every change of the fill
};

}  // namespace kav
