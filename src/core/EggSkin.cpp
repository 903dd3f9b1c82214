/*
 * Converts shell patterns to names and back through one table indexed by the enum's value, so its
 * order must match EggSkin::Pattern.
 */
#include "core/EggSkin.h"

#include <array>

namespace kav {

namespace {
constexpr std::array<std::string_view, 5> PATTERN_NAMES = {"Plain", "Spots", "Speckles", "Stripes", "Bands"};
}

std::string_view EggSkinPatternName(EggSkin::Pattern pattern) {
    auto i = static_cast<std::size_t>(pattern);
    return i < PATTERN_NAMES.size() ? PATTERN_NAMES[i] : std::string_view{};
}

std::optional<EggSkin::Pattern> EggSkinPatternFromName(std::string_view name) {
    for (std::size_t i = 0; i < PATTERN_NAMES.size(); ++i)
        if (PATTERN_NAMES[i] == name) return static_cast<EggSkin::Pattern>(i);
    // Names match exactly, case included; anything else gives no pattern.
    return std::nullopt;
}

}  // namespace kav
