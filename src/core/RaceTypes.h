#pragma once
// RaceTypes: the races an egg can belong to. The value names are part of the
// saved state ("FigWR" + name) and are the localisation keys of race names,
// so they keep their exact letters.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kav {

enum class RaceTypes : std::int32_t {
    Chicken = 0,
    Duck = 1,
    Chameleon = 2,
    Parrot = 3,
    Penguin = 4,
    Owl = 5,
    Snake = 6,
    Eagle = 7,
    KomodoDragon = 8,
    Ostrich = 9,
    Crocodile = 10,
    Peacock = 11,
    TRex = 12,
    Dragon = 13,
    Secret = 14,
    Rabbit = 15,
};

/// "Chicken" … "Rabbit"; "" for a value outside the enumeration.
std::string_view RaceTypeName(RaceTypes type);
/// The race of an exact name ("KomodoDragon"); nothing for an unknown one.
std::optional<RaceTypes> RaceTypeFromName(std::string_view name);

}  // namespace kav
