#pragma once
// SimBalance: `kavrona sim --balance` — how the races and tiers stand
// against each other when the automatic player meets the computer.
//
// Two sets of pairings, each played for --matches matches:
//   races   every race against every race (the mirror too), every egg at one
//           tier (--tier, 5 unless given), so that only the races' own stats
//           and powers differ;
//   ladder  the eggs of one race (the --player race, else the first) against
//           each other at their own tiers.
// Each pairing runs in a process of its own (--jobs at a time) with a seed
// made from --seed and the pairing's place in the list, so the tables do not
// depend on --jobs. The difficulty is --difficulty, 0.5 unless given.
//
// A race's (or tier's) strength against the field cancels out which side
// the automatic player is on: it is the matches it won as the player's egg
// plus those it won as the computer's, over every match it played against
// another race (mirror matches left out). How to read the tables: README,
// "Balance".

#include <iosfwd>

namespace kav {

struct SimToolOptions;

int RunSimBalance(const SimToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kav
