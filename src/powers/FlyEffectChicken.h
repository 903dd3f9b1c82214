#pragma once
// FlyEffectChicken: a trail object switched on and off. While on, it draws a
// tapering streak through the places its object passed in the last few
// frames (its object sits under the egg's "FlyEffect" node, so the streak
// follows the egg). StartEffect switches the object on, except on a low-end
// device; StopEffect switches it off and the streak is gone at once.
//
// The streak is made of SEGMENT_COUNT quads, children of the trail object,
// placed in world space every LateUpdate. A trail that was never started
// switches itself off before its first frame.

#include <array>
#include <vector>

#include "fight/FlyEffectHelper.h"
#include "platform/engine/Math.h"

namespace kav {

class MeshRenderer;

class FlyEffectChicken : public FlyEffectHelper {
public:
    static constexpr int SEGMENT_COUNT = 14;

    /// Colour at the head of the streak; it fades to transparent at the tail.
    Color trailColor = Color(1, 1, 1, 0.75f);
    /// Thickness at the head, world units; the tail is thin.
    float width = 0.55f;
    /// Drawing order of the streak (the egg draws over it at equal depth).
    int sortingOrder = 0;
    /// The streak lies this much behind its object in depth.
    float depthOffset = -0.3f;

    void StartEffect() override;
    void StopEffect() override;

    /// Whether the streak is on (its object active).
    bool IsOn() const;
    /// World points of the streak, newest first (tests).
    std::vector<Vector3> Points() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    void Place();

    bool wanted_ = false;
    std::array<Vector3, SEGMENT_COUNT + 1> samples_{};
    int sampleCount_ = 0;
    std::vector<MeshRenderer*> segments_;
};

}  // namespace kav
