#pragma once
// BodyFields: reading a request's JSON body and its fields, with one answer
// for every fault (the reason, for a 400). Pure; safe from any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kav::server::BodyFields {

/// Nesting deeper than this is refused: a request body is flat.
constexpr std::size_t MAX_DEPTH = 8;

/// The body as a JSON object, or empty with `why` set.
std::optional<nlohmann::json> Object(std::string_view body, std::size_t maxBytes, std::string& why);
/// The whole number `name` of `body` from `lowest` to `highest`, or empty
/// with `why` set (missing, not whole, out of range).
std::optional<std::int64_t> Whole(const nlohmann::json& body, const char* name, std::int64_t lowest,
                                  std::int64_t highest, std::string& why);
/// Whether `text` holds a control character (below U+0020, or U+007F).
bool HasControlCharacter(std::string_view text);
/// The text `name` of `body`, at most `maxBytes` long, with no control
/// characters; empty with `why` set.
std::optional<std::string> Text(const nlohmann::json& body, const char* name, std::size_t maxBytes, std::string& why);

}  // namespace kav::server::BodyFields
