#pragma once
// Where the game keeps its saved state: the platform's per-user folder for
// the game, or a folder given on the command line.

#include <string>

namespace kav::DataFolder {

/// The platform's save folder (created if missing), ending with '/'. Empty
/// (and logged) when there is none.
std::string Default();
/// Makes `dir` if missing; false (logged) when it cannot.
bool Ensure(const std::string& dir);

}  // namespace kav::DataFolder
