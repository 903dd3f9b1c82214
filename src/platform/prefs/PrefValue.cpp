/*
 * Finds a value's type from the variant alternative it holds, and converts values to text and
 * back. Both conversions switch on PrefType, and parsing reports bad text as an empty optional
 * instead of throwing.
 */
#include "platform/prefs/PrefValue.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>

namespace kav {

namespace {

// Succeeds only if from_chars consumes the whole text: "12x" stops at the x, and " 5" and "+5"
// don't parse at all. T has to be exactly one of the variant's types, as it decides which
// alternative the result holds.
template <typename T>
std::optional<PrefValue> ParseNumber(std::string_view text) {
    T v{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return PrefValue(v);
}

}  // namespace

// Bool is the fourth alternative, so index 3 gives tag 4. Reordering the variant would silently
// change the tags.
PrefType TypeOf(const PrefValue& value) { return static_cast<PrefType>(value.index() + 1); }

std::string FormatPrefValue(const PrefValue& value) {
    switch (TypeOf(value)) {
        case PrefType::Int: return std::to_string(std::get<std::int32_t>(value));
        case PrefType::Long: return std::to_string(std::get<std::int64_t>(value));
        case PrefType::Float: return fmt::format("{}", std::get<float>(value));
        case PrefType::Bool: return std::get<bool>(value) ? "true" : "false";
        case PrefType::String: return std::get<std::string>(value);
        case PrefType::StringArray: {
            // Bytes that aren't UTF-8 come out as the replacement character, so parsing that
            // output doesn't restore them.
            nlohmann::json array = std::get<std::vector<std::string>>(value);
            // Stored strings are bytes; a value that is not UTF-8 must still print.
            return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    return {};
}

std::optional<PrefValue> ParsePrefValue(PrefType type, std::string_view text) {
    switch (type) {
        case PrefType::Int: return ParseNumber<std::int32_t>(text);
        case PrefType::Long: return ParseNumber<std::int64_t>(text);
        case PrefType::Float: return ParseNumber<float>(text);
        case PrefType::Bool:
            if (text == "true" || text == "1") return PrefValue(true);
            if (text == "false" || text == "0") return PrefValue(false);
            return std::nullopt;
        case PrefType::String: return PrefValue(std::string(text));
        case PrefType::StringArray: {
            // The false turns exceptions off, so malformed JSON arrives as a discarded value.
            auto json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded() || !json.is_array()) return std::nullopt;
            std::vector<std::string> items;
            for (const auto& item : json) {
                // One non-string item rejects the whole array, while [] is a valid empty one.
                if (!item.is_string()) return std::nullopt;
                items.push_back(item.get<std::string>());
            }
            return PrefValue(std::move(items));
        }
    }
    return std::nullopt;
}

}  // namespace kav
