#pragma once
// DisplayName: a player's name from outside (the backend, the random-user
// service, the content file) made fit to show: valid UTF-8 only (a broken
// sequence is dropped), control characters as spaces, blanks around it
// removed, and at most MAX_CHARACTERS whole characters. The interface draws
// it as plain text.
//
// Pure function; safe from any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace kav::DisplayName {

/// Longest name shown, in characters (code points).
inline constexpr std::size_t MAX_CHARACTERS = 24;

std::string Clean(std::string_view raw);

}  // namespace kav::DisplayName
