#pragma once
// One stored value of any PrefType, and its text form (the prefs tool's input
// and output).

#include "platform/prefs/PrefType.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kav {

/// The alternatives are in the order of PrefType (index + 1 == tag).
using PrefValue = std::variant<std::int32_t, std::int64_t, float, bool, std::string, std::vector<std::string>>;

PrefType TypeOf(const PrefValue& value);

/// The most bytes one stored value may take in a store's file: the encrypted
/// store's sealed value, the plain store's value and its name. Nothing the
/// game keeps comes near (the largest, a Facebook profile, is a few
/// kilobytes). A larger value is refused when it is set (logged, the old
/// value kept) and, when a file holds one, it is skipped without being read
/// (logged, read as absent).
inline constexpr std::size_t MAX_STORED_VALUE_BYTES = 64 * 1024;

/// Text of a value: decimal integers, the shortest float text that reads back
/// to the same float, "true"/"false", a string as it is, a string array as a
/// JSON array.
std::string FormatPrefValue(const PrefValue& value);

/// Reads the text form of FormatPrefValue for `type` (bool also accepts 1 and
/// 0). Nothing when the text is not a value of that type (out of range,
/// trailing characters, not a JSON array of strings).
std::optional<PrefValue> ParsePrefValue(PrefType type, std::string_view text);

}  // namespace kav
