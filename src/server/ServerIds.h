#pragma once
// ServerIds: the forms of the ids the server takes from outside (device ids,
// player and user ids, tokens): only letters A-Z a-z, digits, '_' and '-', so
// an id is safe in a path, a log line or a query.

#include <cstddef>
#include <string_view>

namespace kav::server::ServerIds {

/// Whether `text` is `minLength` to `maxLength` characters of A-Za-z0-9_-.
bool IsId(std::string_view text, std::size_t minLength, std::size_t maxLength);
/// A player or user id: 1 to 64 such characters.
inline bool IsUserId(std::string_view text) { return IsId(text, 1, 64); }

}  // namespace kav::server::ServerIds
