/*
 * Turns a request body into a checked JSON object and takes typed fields out of it. Object comes
 * first, since Whole and Text look their names up in the object it returns. A fault gives an empty
 * optional and a reason in why; success leaves why as it was.
 */
#include "server/BodyFields.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/base/Json.h"

namespace kav::server::BodyFields {

std::optional<nlohmann::json> Object(std::string_view body, std::size_t maxBytes, std::string& why) {
    Json::Parsed parsed = Json::Parse(body, {MAX_DEPTH, maxBytes});
    if (!parsed.ok()) {
        why = "the body is not JSON: " + parsed.error;
        return std::nullopt;
    }
    if (!parsed.value.is_object()) {
        why = "the body must be a JSON object";
        return std::nullopt;
    }
    // The move hands the parsed tree over; returning a member of a local would otherwise copy it.
    return std::move(parsed.value);
}

std::optional<std::int64_t> Whole(const nlohmann::json& body, const char* name, std::int64_t lowest,
                                  std::int64_t highest, std::string& why) {
    auto it = body.find(name);
    const std::string range = fmt::format("\"{}\" must be a whole number from {} to {}", name, lowest, highest);
    // A float such as 3.0 fails here, while signed and unsigned integers both pass.
    if (it == body.end() || !it->is_number_integer()) {
        why = range;
        return std::nullopt;
    }
    // Unsigned values above the signed range are out of range, not wrapped.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(highest)) {
        why = range;
        return std::nullopt;
    }
    // An unsigned value got here only if it is at most highest, so this conversion cannot turn
    // 18446744073709551615 into -1.
    const std::int64_t value = it->get<std::int64_t>();
    if (value < lowest || value > highest) {
        why = range;
        return std::nullopt;
    }
    return value;
}

bool HasControlCharacter(std::string_view text) {
    // The cast matters where char is signed: the bytes of "é" (C3 A9) would be negative there and
    // count as below 0x20.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::optional<std::string> Text(const nlohmann::json& body, const char* name, std::size_t maxBytes, std::string& why) {
    auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        why = fmt::format("\"{}\" must be a text", name);
        return std::nullopt;
    }
    std::string text = it->get<std::string>();
    // The limit counts UTF-8 bytes, not characters, so "é" takes two.
    if (text.size() > maxBytes || HasControlCharacter(text)) {
        why = fmt::format("\"{}\" must be at most {} bytes with no control characters", name, maxBytes);
        return std::nullopt;
    }
    return text;
}

}  // namespace kav::server::BodyFields
