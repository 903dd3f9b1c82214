#pragma once
// OnlineAddress: the small rules every HTTP service of the game shares — what
// a backend address may be, how a path joins it, and which outside ids may
// stand in a path.
//
// Pure functions; safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace kav::OnlineAddress {

/// An "http://" or "https://" address with a host and nothing that would
/// change the request (no white space, control bytes, "?" or "#"); a path is
/// allowed ("http://host:8080/kavrona").
bool IsServiceUrl(std::string_view url);
/// `base` and `path` with exactly one "/" between them ("http://h/" + "/event").
std::string Join(std::string_view base, std::string_view path);
/// An id from outside (a player id, a user id) that may stand in a path:
/// 1 to `maxLength` (64) letters, digits, "_" or "-". Anything else could
/// reach another address of the server.
bool IsSafeId(std::string_view id, std::size_t maxLength = 64);

}  // namespace kav::OnlineAddress
