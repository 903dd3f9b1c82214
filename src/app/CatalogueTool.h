#pragma once
// `kavrona catalogue`: the catalogue as the game builds it, for content work
// and support. Every race in catalogue order with its eggs: each authored
// value under its own name (Index, RaceType, Jump, MinutesNeededForFullFill,
// TierOverLoad, ...) and each derived one (indexInRace, indexAll, Price after
// scaling, Tier, stats, HeatPerEnergy, MinsPerEnergy), with the saved state
// of a save folder (isBought, isUnlocked at the stored level,
// LastChoosenGuyIndex, CurrentHeat, isCool, GetRemainingMinsToCool).
//
//   catalogue [--json] [--data-dir DIR]
//
// Read only: the save folder is read, never written, whatever is found there
// (a damaged store is reported on `err`, not repaired; the owned flags the
// game sets at every start are shown as the game would see them). Problems
// of the content file go to `err`, and into the JSON as "problems".

#include <ostream>
#include <string>

namespace kav {

struct CatalogueToolOptions {
    bool json = false;
    std::string dataDir;
    /// The content file; empty: the shipped catalogue.
    std::string catalogueFile;
};

/// Returns 0, or 1 when the content file has problems or the saved state could
/// not be read (the catalogue is still printed).
int RunCatalogueTool(const CatalogueToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kav
