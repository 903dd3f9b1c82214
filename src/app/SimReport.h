#pragma once
// SimReport: how a simulation run prints what it played — one block of text
// per match (or one JSON document for the whole run) and a summary — and the
// summary's figures themselves, which the balance table reuses.
//
// Every number is rounded the same way on every run (seconds and health to
// two decimals), so the same run prints the same text byte for byte. No
// wall-clock figure is ever part of it.

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimRecord.h"

namespace kav {

/// Figures over a set of matches.
struct SimSummary {
    int matches = 0;
    int unfinished = 0;
    int playerWins = 0;
    int rounds = 0;
    int knockOuts = 0;
    int timeOuts = 0;
    double roundSeconds = 0;  ///< mean
    double playerPowers = 0, opponentPowers = 0;  ///< mean per round
    double playerHits = 0, opponentHits = 0;      ///< mean per round
    int longestCombo = 0;                          ///< over every round, either side
    double playerWinRate() const { return matches ? static_cast<double>(playerWins) / matches : 0; }
    double knockOutRate() const { return rounds ? static_cast<double>(knockOuts) / rounds : 0; }

    static SimSummary Of(const std::vector<SimMatchRecord>& matches);
};

namespace SimReport {

/// Rounds to two decimals (what every printed figure shows).
double Round2(double v);

void PrintMatchText(const SimMatchRecord& m, std::ostream& out);
void PrintSummaryText(const SimSummary& s, std::ostream& out);

nlohmann::json MatchJson(const SimMatchRecord& m);
nlohmann::json SummaryJson(const SimSummary& s);
/// Reads back what MatchJson wrote (the balance run passes matches between
/// processes this way); false when a field is missing.
bool MatchFromJson(const nlohmann::json& j, SimMatchRecord& out);

}  // namespace SimReport
}  // namespace kav
