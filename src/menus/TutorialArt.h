#pragma once
// TutorialArt: the guided fight's pictures, painted once by code and found
// by name (Resources<RgbaImage>).
//
//   FINGER   a white-gloved hand, the index finger pointing up and a little to
//            the left; its fingertip lies at FINGER_TIP of the picture
//   RING     a soft white ring: the ripple of a tap under the fingertip
//   SPOT     a square of the dark overlay with a round bright hole in its
//            centre (SPOT_HOLE of its width in radius), its rim fading softly
//            and reaching the shade at the square's edges
//   EDGE     the dark overlay of half the screen: opaque on the left,
//            fading out over its right EDGE_FADE
//   PLATE    a soft dark oval that fades to nothing at its rim: behind the
//            step's text, so it reads over any part of the arena
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

namespace kav::TutorialArt {

inline constexpr const char* FINGER = "tutorial/finger";
inline constexpr const char* RING = "tutorial/ring";
inline constexpr const char* SPOT = "tutorial/spot";
inline constexpr const char* EDGE = "tutorial/edge";
inline constexpr const char* PLATE = "tutorial/plate";

/// The fingertip in the FINGER picture: u right, v down, 0..1.
inline constexpr Vector2 FINGER_TIP{0.3f, 0.06f};
/// The bright hole's radius in SPOT, a part of the picture's width.
inline constexpr float SPOT_HOLE = 0.3f;
/// The overlay's shade, for the plain parts drawn beside the pictures.
inline constexpr Color SHADE_COLOR{8 / 255.f, 10 / 255.f, 30 / 255.f, 200 / 255.f};
/// The part of EDGE's width over which it fades out.
inline constexpr float EDGE_FADE = 0.25f;

void Register();
std::vector<std::string> Names();
/// Paints one picture; empty for an unknown name.
RgbaImage Paint(const std::string& name);

}  // namespace kav::TutorialArt
