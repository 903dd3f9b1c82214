#pragma once
// SimRecord: what a simulation run keeps of each match and round it played,
// as plain records. The runner fills them (SimRunner), the report prints them
// (SimReport). Times are seconds of game time.

#include <cstdint>
#include <string>
#include <vector>

namespace kav {

/// One side's figures of a round: index 0 the player's egg, 1 the computer's.
struct SimSides {
    float player = 0;
    float opponent = 0;
};

struct SimRoundRecord {
    enum class End { KnockOut, TimeOut, Endless };

    int round = 0;
    bool playerWon = false;  ///< never for the round that ends an endless run
    End end = End::KnockOut;
    /// From the round start (physics takes over) to the moment it was decided.
    float seconds = 0;
    SimSides health, maxHealth;
    /// Super powers fired by each side this round.
    SimSides powers;
    /// The longest run of hits of each side this round.
    SimSides longestCombo;
    /// Damaging blows each side landed this round.
    SimSides hits;
    /// Endless mode: opponents broken before the player's egg broke.
    int opponentsBroken = 0;
};

/// One fighter as the run names it: "Race:position" and what that egg is.
struct SimEggName {
    std::string eggName;  ///< e.g. "Duck:2"
    std::string race;
    int position = 0;
    int tier = 0;
};

struct SimMatchRecord {
    int match = 0;  ///< 1-based
    SimEggName player, opponent;
    float difficulty = 0;
    bool finished = false;  ///< false: the match did not end within the run's limit
    /// An endless run: it ends when the player's egg breaks and has no
    /// winner (the match counts it as the player's, the report does not).
    bool endless = false;
    bool playerWon = false;  ///< never for an endless run
    int playerRounds = 0, opponentRounds = 0;
    /// Game time from the match's first load to its deciding round's end.
    float seconds = 0;
    std::vector<SimRoundRecord> rounds;
};

const char* SimEndName(SimRoundRecord::End end);

}  // namespace kav
