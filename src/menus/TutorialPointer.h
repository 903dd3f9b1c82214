#pragma once
// TutorialPointer: the pieces the guided fight shows, each a template found
// by name, so the helper takes them from a pool as the fight's effects are:
//
//   Finger     "TutorialTouchPref": a root placed at the point touched, the
//              hand under it ("TutorialFinger", its fingertip on the root,
//              bobbing toward the point) and a tap ripple ("TutorialRipple")
//              growing and fading there. The root's scale is the hand's size
//              in canvas units; a negative horizontal scale mirrors it.
//   Label      "TutorialLabelPref": the step's text ("TutorialLabel"), big
//              white letters with a dark outline that keep to their box, on
//              a soft dark plate ("TutorialLabelPlate").
//   BlackOut   the dark overlay ("TutorialBlackOut"): its ShadeLeft and
//              ShadeRight darken one half of the screen, Spot everything but
//              a round hole around a point.
//
// Positions are canvas units (the pointer panel sits at the canvas centre).
// Main thread only.

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;
class UiSprite;

namespace TutorialPointer {

inline constexpr const char* FINGER_TEMPLATE = "TutorialTouchPref";
inline constexpr const char* LABEL_TEMPLATE = "TutorialLabelPref";
inline constexpr const char* BLACKOUT_TEMPLATE = "BlackOutPref";
/// The label's box, canvas units.
inline constexpr Vector2 LABEL_BOX{520, 120};
/// The bright hole of the spot overlay, canvas units.
inline constexpr float SPOT_RADIUS = 150;

/// Registers the three templates and their art (idempotent).
void Register();

}  // namespace TutorialPointer

/// Keeps the soft plate behind the step's text as wide as the text, and out
/// of sight while there is none.
class TutorialTextPlate : public Behaviour {
public:
    Ref<class UiLabel> label;
    Ref<UiSprite> plate;

protected:
    void LateUpdate() override;
};

/// The dark overlay of the guided fight.
class TutorialBlackOut : public Behaviour {
public:
    /// Darkens the left half: the right half is where to touch.
    void ShadeLeft();
    void ShadeRight();
    /// Darkens all but a round hole around `at` (canvas units).
    void Spot(Vector2 at);

    Ref<UiSprite> half;
    Ref<UiSprite> spot;
    Ref<UiSprite> rest;  ///< the solid part beyond the half's fade
    std::array<Ref<UiSprite>, 4> around;  ///< the plain shade around the spot

private:
    /// Darkens the half on `side` (−1 left, +1 right).
    void Shade(float side);
};

}  // namespace kav
