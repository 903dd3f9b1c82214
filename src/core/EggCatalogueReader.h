#pragma once
// EggCatalogueReader: reads the catalogue content file (assets/catalogue.json)
// into race and egg records, ready for EggTypeManager to build.
//
// The file is a JSON object:
//   { "MaxEggCountPerRace": 100,            optional, default 100
//     "EggRace": [ race, ... ] }            in catalogue order
// A race holds the authored fields of EggRaceData under their own names
// ("Index", "RaceType" as a RaceTypes name, "Jump", "Damage", "Armor",
// "Weight", "Price", "MinLvlRequared", "InAppOnly", "isBonusRace",
// "MinutesNeededForFullFill", "EnergyNeededToClean", "ModelFull",
// "ModelBreaking", "FlyEffect", "SoundList", "RaceProfileImageName",
// "YAdjustmentInCard") and "GuyList": [ egg, ... ]. An egg holds
// "MinLvlRequared", "Price", "TextureResourceName", "TailEffectColor"
// ("#RRGGBB" or "#RRGGBBAA"), optional "TierOverLoad" (default −1) and
// optional "Skin": { "Pattern", "BaseColor", "PatternColor", "Seed" }.
//
// Content that breaks a rule never stops the game: every fault is reported
// (a log line and an entry of `problems`) with the file and the entry, e.g.
// "catalogue.json: EggRace[2] (Chameleon) GuyList[1]: Price -5 is below 0;
// using 0". A bad value is replaced by a safe one; a race that cannot be used
// (unknown RaceType, no eggs, not an object) is left out; a file that is not
// a readable catalogue gives an empty one. Races keep their order, and each
// race's Index is its position among the races kept.
//
// Prices are returned as authored (the build scales them).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/EggRaceData.h"

namespace kav {

struct EggCatalogueContent {
    std::vector<EggRaceData> races;
    int maxEggCountPerRace = 100;
    /// One line per fault, in file order; empty for clean content.
    std::vector<std::string> problems;
};

class EggCatalogueReader {
public:
    /// The content file's name under the assets folder.
    static constexpr const char* FILE_NAME = "catalogue.json";
    /// Larger files are refused (the catalogue is a few kilobytes).
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    /// Deeper JSON nesting is refused.
    static constexpr int MAX_DEPTH = 16;

    /// Reads the file at `path`; `problems` names it by its file name.
    static EggCatalogueContent ReadFile(const std::string& path);
    /// Reads catalogue text; `source` names it in problem lines.
    static EggCatalogueContent ReadText(std::string_view json, const std::string& source);
    /// The catalogue shipped with the game (assets/catalogue.json).
    static std::string DefaultPath();
};

}  // namespace kav
