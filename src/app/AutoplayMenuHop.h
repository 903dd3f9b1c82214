#pragma once
// AutoplayMenuHop: an automatic player left to itself (`--autoplay` with no
// input script) fights match after match. When a match's end leads it to the
// main menu, which it cannot walk, the run goes straight back to the arena
// of that match (logged), as the next-fight button would.
//
// Main thread only.

namespace kav::AutoplayMenuHop {

/// Follows scene loads for the rest of the process (idempotent).
void Start();

}  // namespace kav::AutoplayMenuHop
