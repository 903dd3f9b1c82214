/*
 * Moves a bar's strip towards a target fill. The setters work on the fill values alone; Update
 * blends currentFillRate towards nextFillRate and calls PlaceStrip when the result differs from
 * the last fill placed, kept in previousFillRate. The colour cycle runs beside this in Update on
 * its own clock.
 */
#include "fight/hud/ProfileBarController.h"

#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiTexture.h"

#include <cmath>

namespace kav {

UiTexture* ProfileBarController::Strip() const { return strip_.Of(*gameObject()); }

void ProfileBarController::Awake() {
    if (UiTexture* strip = Strip()) initialColor = strip->color;
    Initialize();
}

void ProfileBarController::Initialize() {
    currentFillRate = 0;
    nextFillRate = initialFillRate;
    // Differs from the current fill of 0, so the strip is placed on the first moving frame even if
    // the target is 0 too.
    previousFillRate = -1;
}

void ProfileBarController::OnEnable() {
    if (UiTexture* strip = Strip()) strip->textureOffset = {1, 1};
}

void ProfileBarController::OnDisable() {
    if (UiTexture* strip = Strip()) strip->textureOffset = {0, 0};
}

void ProfileBarController::setFillRate(float fillRate, float smoothness) {
    nextFillRate = fillRate;
    if (smoothness > 0) smoothnessOfFillingRate = smoothness;
}

void ProfileBarController::setFillRateImmediate(float fillRate) {
    nextFillRate = fillRate;
    currentFillRate = fillRate;
}

// Adds to the target, not to the fill on show, so several calls during a blend add up; the sum is
// not clamped here.
void ProfileBarController::addFillRate(float fillRate) { nextFillRate += fillRate; }

void ProfileBarController::PointEarn(int userCurrentPoint, int userMaxPointLimit) {
    if (userMaxPointLimit == 0) {
        Log::Warn("ProfileBarController {}: no points to earn out of 0", gameObject()->name);
        return;
    }
    nextFillRate = static_cast<float>(userCurrentPoint) / static_cast<float>(userMaxPointLimit);
}

void ProfileBarController::startChangeColor() {
    if (!isEchoLoginColorChanger) return;
    if (!changeColor) colorTime_ = 0;
    changeColor = true;
}

void ProfileBarController::stopChangeColor() {
    changeColor = false;
    if (UiTexture* strip = Strip()) strip->color = initialColor;
}

void ProfileBarController::Update() {
    if (initialDelay > 0) {
        initialDelay -= Time::deltaTime;
        return;
    }
    // From 0 to a target of 1 with a factor of 0.3, the fill goes 0.3, 0.51, 0.657 on successive
    // frames.
    if (nextFillRate != currentFillRate)
        currentFillRate += (nextFillRate - currentFillRate) * smoothnessOfFillingRate;
    if (currentFillRate != previousFillRate) {
        // The rest position is taken once and each placement is measured from it, so the shifts do
        // not accumulate.
        if (!positionTaken_) {
            initialLocalPosition = transform().localPosition();
            positionTaken_ = true;
        }
        PlaceStrip();
    }
    if (changeColor && isEchoLoginColorChanger) {
        if (UiTexture* strip = Strip()) {
            colorTime_ += Time::deltaTime;
            const float loop = timeForColorChangeLoop > 0 ? timeForColorChangeLoop : 1;
            // Back and forth: 0 → 1 in one loop time, then 1 → 0.
            float phase = std::fmod(colorTime_ / loop, 2.f);
            // With a loop of 0.5 s, a clock of 0.75 s gives phase 1.5 and f 0.5, halfway back.
            float f = phase <= 1 ? phase : 2 - phase;
            strip->color = Color::Lerp(initialColor, colorToChange, f);
        }
    }
}

void ProfileBarController::PlaceStrip() {
    Transform& t = transform();
    const float width = t.localScale().x * multiplierScale;
    Vector3 p = initialLocalPosition + offsetVectorPosition;
    UiTexture* strip = Strip();
    switch (fillingDirection) {
        case BarFillingDirection::rightToLeft: {
            float o = Mathf::Clamp01(currentFillRate);
            offsetAccordingToFillRate = o;
            p.x = initialLocalPosition.x + offsetVectorPosition.x + o * width;
            if (strip) strip->textureOffset = {1 - o, strip->textureOffset.y};
            break;
        }
        case BarFillingDirection::leftToRight: {
            // A fill of 0.25 on a width of 200 gives o = -0.75 and a shift of +150; at full fill
            // the shift is 0.
            float o = Mathf::Clamp01(currentFillRate) - 1;
            offsetAccordingToFillRate = o;
            p.x = initialLocalPosition.x + offsetVectorPosition.x - o * width;
            if (strip) strip->textureOffset = {o, strip->textureOffset.y};
            break;
        }
        default:
            Log::Error("Error Bar Filling ");
            // Recording the fill here keeps the error to one log line per change of fill instead
            // of one per frame.
            previousFillRate = currentFillRate;
            return;
    }
    t.SetLocalPosition(p);
    previousFillRate = currentFillRate;
}

}  // namespace kav
