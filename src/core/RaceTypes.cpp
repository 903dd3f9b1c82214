/*
 * Converts races to names and back using the enumerator's value as an index, so the order of
 * SavedStateKeys::RaceTypeNames must match the enumeration.
 */
#include "core/RaceTypes.h"

#include "core/SavedStateKeys.h"

namespace kav {

std::string_view RaceTypeName(RaceTypes type) {
    auto names = SavedStateKeys::RaceTypeNames();
    // A negative value becomes a huge size_t, so the single comparison below rejects it too.
    auto value = static_cast<std::size_t>(static_cast<std::int32_t>(type));
    return value < names.size() ? names[value] : std::string_view{};
}

std::optional<RaceTypes> RaceTypeFromName(std::string_view name) {
    auto names = SavedStateKeys::RaceTypeNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<RaceTypes>(static_cast<std::int32_t>(i));
    return std::nullopt;
}

}  // namespace kav
