#pragma once
// StoreDemo: a developer's way to look at the store — `--store KIND` opens
// the store over the first scene as soon as its store screen is there:
//   gold    the gold page
//   energy  the energy page
//   video   the gold page with its rewarded video playing (the video
//           appears once the desktop video has loaded, a second in)
// Rewards are paid as in the game (into the run's data folder).

#include <string>
#include <vector>

namespace kav::StoreDemo {

/// The kinds --store takes.
const std::vector<std::string>& Kinds();
/// Arranges for the store to open on `kind` (a kind not in Kinds() is
/// refused: false).
bool Stage(const std::string& kind);

}  // namespace kav::StoreDemo
