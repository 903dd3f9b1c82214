/*
 * Maps each PrefType to its text name and back, and checks raw tags, by scanning one shared table.
 */
#include "platform/prefs/PrefType.h"

#include <array>
#include <utility>

namespace kav {

namespace {

// A new type needs a row here, or PrefTypeFromTag rejects its tag and PrefCodec::Decode refuses
// every value of that type.
constexpr std::array<std::pair<PrefType, std::string_view>, 6> TYPE_NAMES{{
    {PrefType::Int, "int"},
    {PrefType::Long, "long"},
    {PrefType::Float, "float"},
    {PrefType::Bool, "bool"},
    {PrefType::String, "string"},
    {PrefType::StringArray, "strings"},
}};

}  // namespace

std::string_view PrefTypeName(PrefType type) {
    for (const auto& [t, name] : TYPE_NAMES)
        if (t == type) return name;
    return "unknown";
}

std::optional<PrefType> PrefTypeFromName(std::string_view name) {
    for (const auto& [t, n] : TYPE_NAMES)
        if (n == name) return t;
    return std::nullopt;
}

std::optional<PrefType> PrefTypeFromTag(std::uint8_t tag) {
    for (const auto& [t, n] : TYPE_NAMES)
        if (static_cast<std::uint8_t>(t) == tag) return t;
    return std::nullopt;
}

}  // namespace kav
