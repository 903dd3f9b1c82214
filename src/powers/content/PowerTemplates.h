#pragma once
// The templates of the owl, parrot, penguin and duck powers and of the
// flight trails, registered as Template resources under these names (and the
// power looks the controller wears by default). The tuning values of each
// power object are set here, on its template, as a designer would set them
// on the component. Particle effects are named from assets/effects.json.
//
// RegisterPowerTemplates is idempotent (it also makes every egg body carry its
// super power controller); the game calls it once at start and tests after
// clearing the resources.

#include "platform/engine/Template.h"
#include "platform/render/Material.h"

namespace kav::PowerTemplates {

// Flight trails (the race record names one of these as its FlyEffect).
inline constexpr const char* FLY_TRAIL = "EggFlyTrail";
inline constexpr const char* FLY_TRAIL_SPARKS = "EggFlyTrailSparks";

// Owl.
inline constexpr const char* OWL_HANDLER = "OwlSuperPowerHandler";
inline constexpr const char* OWL_EVIL_EYE = "OwlEvilEye";
inline constexpr const char* OWL_FUNNY_EYE = "OwlFunnyEye";

// Parrot.
inline constexpr const char* PIRATE_SHIP = "PriteShip";
inline constexpr const char* PARROT_BOMB = "ParrotBomb";
inline constexpr const char* EYE_PATCH = "ParrotEyePatch";

// Penguin.
inline constexpr const char* PENGUIN_FIGHTER = "PenguenKamikaze";
inline constexpr const char* PENGUIN_SKIN = "PenguinSkin";
inline constexpr const char* PENGUIN_ENEMY_SKIN = "PenguinSkinEnemy";

// Duck.
inline constexpr const char* DUCK_TARGET = "DuckTarget";

// Eagle: the wings spread on the egg while its power runs.
inline constexpr const char* EAGLE_WINGS = "EagleWings";

void RegisterPowerTemplates();

// One family each, in their own files.
void RegisterFlyTrailTemplates();
void RegisterOwlTemplates();
void RegisterParrotTemplates();
void RegisterPenguinTemplates();
void RegisterDuckTemplates();
void RegisterEagleTemplates();

/// Templates the power controller uses by default.
Template EyePatch();
Template DuckTarget();
Template EagleWings();
/// The burst of the chameleon fading out and in.
Template ChameleonPuff();
/// The drawing order of an egg in the night look (over the darkness).
inline constexpr int OWL_NIGHT_EGG_ORDER = 202;
/// The look of the eggs in the owl's night, and of the blended chameleon.
Material OwlNightMaterial();
Material ChameleonMaterial();

}  // namespace kav::PowerTemplates
