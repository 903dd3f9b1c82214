#pragma once
// Json: reading and writing JSON that comes from or goes to the outside
// (server replies, analytics lines, the backend's requests).
//
// Parse never throws to its caller: text that is malformed, larger than the
// size limit or nested deeper than the depth limit gives a discarded value and
// one line saying why. The depth is counted in objects and arrays: "[]" is 1
// deep, "[[1]]" 2. The size is the text's length in bytes.
//
// Dump never throws either: text in a value that is not valid UTF-8 (a
// player's name, a server's reply) is written with U+FFFD in place of the bad
// bytes.
//
// Pure functions; safe from any thread.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace kav {

class Json {
public:
    /// Deepest nesting of objects and arrays Parse accepts by default.
    static constexpr std::size_t MAX_DEPTH = 64;
    /// Longest text (bytes) Parse accepts by default.
    static constexpr std::size_t MAX_BYTES = 1024 * 1024;

    struct Limits {
        std::size_t maxDepth = MAX_DEPTH;
        std::size_t maxBytes = MAX_BYTES;
    };

    struct Parsed {
        /// The document; discarded (is_discarded()) when the text was refused.
        nlohmann::json value = nlohmann::json::value_t::discarded;
        /// Why the text was refused; empty when it was read.
        std::string error;

        bool ok() const { return error.empty(); }
    };

    /// Reads one JSON document (surrounding white space allowed, nothing else)
    /// under the default limits, or under `limits`.
    static Parsed Parse(std::string_view text);
    static Parsed Parse(std::string_view text, const Limits& limits);

    /// The value as text: compact when `indent` is negative, else pretty with
    /// that many spaces a level.
    static std::string Dump(const nlohmann::json& value, int indent = -1);
    static std::string Dump(const nlohmann::ordered_json& value, int indent = -1);
};

}  // namespace kav
