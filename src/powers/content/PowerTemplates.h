#pragma once
// The templates of the owl, parrot, penguin and duck powers and of the
// flight trails, registered as Template resources under these names. The
// tuning values of each power object are set here, on its template, as a
// designer would set them on the component.
//
// RegisterPowerTemplates is idempotent; the game calls it once at start and
// tests after clearing the resources.

namespace kav::PowerTemplates {

// Flight trails (the race record names one of these as its FlyEffect).
inline constexpr const char* FLY_TRAIL = "EggFlyTrail";
inline constexpr const char* FLY_TRAIL_SPARKS = "EggFlyTrailSparks";

void RegisterPowerTemplates();

// One family each, in their own files.
void RegisterFlyTrailTemplates();

}  // namespace kav::PowerTemplates
