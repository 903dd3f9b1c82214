#pragma once
// The kinds of value a preference store holds.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kav {

/// Kind of a stored value. The numbers are written into every sealed value of
/// the encrypted store and into the plain store's rows: never renumber them.
enum class PrefType : std::uint8_t {
    Int = 1,          ///< 32-bit signed integer
    Long = 2,         ///< 64-bit signed integer
    Float = 3,        ///< 32-bit float
    Bool = 4,
    String = 5,       ///< bytes, usually UTF-8
    StringArray = 6,  ///< ordered list of strings
};

/// The name the prefs tool uses: "int", "long", "float", "bool", "string", "strings".
std::string_view PrefTypeName(PrefType type);
/// The type of one of those names; nothing for any other text.
std::optional<PrefType> PrefTypeFromName(std::string_view name);
/// The type of a stored tag; nothing for a tag no version of the game wrote.
std::optional<PrefType> PrefTypeFromTag(std::uint8_t tag);

}  // namespace kav
