/*
 * Turns recorded matches into text or JSON, and JSON back into records. SimSummary::Of folds a
 * list of matches into totals and per-round means, which PrintSummaryText and SummaryJson then
 * write out; PrintMatchText and MatchJson do the same for a single match. MatchFromJson reverses
 * MatchJson, so a key or end word changed in the writer has to change in the reader too. Times and
 * health are rounded on the way out, so a match read back carries the rounded values, not the ones
 * first recorded.
 */
#include "app/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace kav {

namespace {

// snprintf cuts the text to the buffer, so a very long number loses its tail instead of
// overrunning. Fixed(3.14159) gives "3.14".
std::string Fixed(double v, int digits = 2) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

// Takes a fraction, not a percentage: 0.375 becomes "37.5%".
std::string Percent(double fraction) { return Fixed(fraction * 100.0, 1) + "%"; }

const char* Winner(bool playerWon) { return playerWon ? "player" : "opponent"; }

// Counts such as hits are held as floats; whole makes them JSON integers (3, not 3.0), while
// health keeps two decimals.
nlohmann::json Sides(const SimSides& s, bool whole) {
    if (whole) return {{"player", std::lround(s.player)}, {"opponent", std::lround(s.opponent)}};
    return {{"player", SimReport::Round2(s.player)}, {"opponent", SimReport::Round2(s.opponent)}};
}

// Fails, leaving out untouched, when the key is absent or not an object. A side missing inside the
// object reads as 0.
bool ReadSides(const nlohmann::json& j, const char* key, SimSides& out) {
    if (!j.contains(key) || !j[key].is_object()) return false;
    out.player = j[key].value("player", 0.f);
    out.opponent = j[key].value("opponent", 0.f);
    return true;
}

nlohmann::json EggJson(const SimEggName& e) {
    return {{"egg", e.eggName}, {"race", e.race}, {"position", e.position}, {"tier", e.tier}};
}

void ReadEgg(const nlohmann::json& j, SimEggName& e) {
    e.eggName = j.value("egg", "");
    e.race = j.value("race", "");
    e.position = j.value("position", 0);
    e.tier = j.value("tier", 0);
}

}  // namespace

// The mean fields serve as running sums during the loop and become means only after the division
// below. Rounds of an unfinished match still count towards them, though that match cannot count as
// a win.
SimSummary SimSummary::Of(const std::vector<SimMatchRecord>& matches) {
    SimSummary s;
    for (const SimMatchRecord& m : matches) {
        ++s.matches;
        if (!m.finished) ++s.unfinished;
        if (m.finished && m.playerWon) ++s.playerWins;
        for (const SimRoundRecord& r : m.rounds) {
            ++s.rounds;
            // Whatever is not a time-out counts as a knock-out, the end of an endless run
            // included, so knockOuts plus timeOuts equals rounds.
            if (r.end == SimRoundRecord::End::TimeOut) ++s.timeOuts;
            else ++s.knockOuts;
            s.roundSeconds += r.seconds;
            s.playerPowers += r.powers.player;
            s.opponentPowers += r.powers.opponent;
            s.playerHits += r.hits.player;
            s.opponentHits += r.hits.opponent;
            s.longestCombo = std::max({s.longestCombo, static_cast<int>(r.longestCombo.player),
                                       static_cast<int>(r.longestCombo.opponent)});
        }
    }
    // With no rounds the sums stay at 0 instead of being divided by zero.
    if (s.rounds > 0) {
        const double n = s.rounds;
        s.roundSeconds /= n;
        s.playerPowers /= n;
        s.opponentPowers /= n;
        s.playerHits /= n;
        s.opponentHits /= n;
    }
    return s;
}

namespace SimReport {

// Halves round away from zero. 1.239 goes to 123.9, then 124, then 1.24.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

void PrintMatchText(const SimMatchRecord& m, std::ostream& out) {
    out << "match " << m.match << ": " << m.player.eggName << " (tier " << m.player.tier << ") vs " << m.opponent.eggName
        << " (tier " << m.opponent.tier << "), difficulty " << Fixed(m.difficulty) << ": ";
    // The last round holds the final count of an endless run; a match cut off before its first
    // round ended has no rounds to ask.
    const int broken = m.rounds.empty() ? 0 : m.rounds.back().opponentsBroken;
    // Has to be tested before the plain finished case: playerWon is false for an endless run, so
    // that branch would name the opponent as winner.
    if (m.finished && m.endless)
        out << "endless run over, the player's egg broke after " << broken << " opponents, " << Fixed(m.seconds)
            << " s\n";
    else if (m.finished)
        out << "winner " << Winner(m.playerWon) << " " << m.playerRounds << "-" << m.opponentRounds << ", "
            << Fixed(m.seconds) << " s\n";
    else
        out << "UNFINISHED after " << Fixed(m.seconds) << " s\n";
    for (const SimRoundRecord& r : m.rounds) {
        out << "  round " << r.round << ": ";
        if (r.end == SimRoundRecord::End::Endless)
            out << "the player's egg broke";
        else
            out << "winner " << Winner(r.playerWon) << " by " << SimEndName(r.end);
        out << " after " << Fixed(r.seconds) << " s; health " << Fixed(r.health.player) << "/" << Fixed(r.maxHealth.player)
            << " vs " << Fixed(r.health.opponent) << "/" << Fixed(r.maxHealth.opponent) << "; powers "
            << std::lround(r.powers.player) << "-" << std::lround(r.powers.opponent) << "; longest combo "
            << std::lround(r.longestCombo.player) << "-" << std::lround(r.longestCombo.opponent) << "; hits "
            << std::lround(r.hits.player) << "-" << std::lround(r.hits.opponent);
        if (r.end == SimRoundRecord::End::Endless) out << "; opponents broken " << r.opponentsBroken;
        out << "\n";
    }
}

void PrintSummaryText(const SimSummary& s, std::ostream& out) {
    out << "summary: " << s.matches << " matches, player won " << s.playerWins << " (" << Percent(s.playerWinRate())
        << ")";
    if (s.unfinished) out << ", " << s.unfinished << " unfinished";
    out << "; " << s.rounds << " rounds, " << s.knockOuts << " by knock-out (" << Percent(s.knockOutRate()) << "), "
        << s.timeOuts << " by time-out; mean round " << Fixed(s.roundSeconds) << " s; powers per round "
        << Fixed(s.playerPowers) << "-" << Fixed(s.opponentPowers) << "; hits per round " << Fixed(s.playerHits)
        << "-" << Fixed(s.opponentHits) << "; longest combo " << s.longestCombo << "\n";
}

nlohmann::json MatchJson(const SimMatchRecord& m) {
    nlohmann::json rounds = nlohmann::json::array();
    for (const SimRoundRecord& r : m.rounds) {
        // An endless run's last round has no winner, so its "winner" is written as null and not
        // left out.
        const bool runOver = r.end == SimRoundRecord::End::Endless;
        nlohmann::json jr = {{"round", r.round},
                             {"winner", runOver ? nlohmann::json(nullptr) : nlohmann::json(Winner(r.playerWon))},
                             {"end", SimEndName(r.end)},
                             {"seconds", Round2(r.seconds)},
                             {"health", Sides(r.health, false)},
                             {"maxHealth", Sides(r.maxHealth, false)},
                             {"powers", Sides(r.powers, true)},
                             {"longestCombo", Sides(r.longestCombo, true)},
                             {"hits", Sides(r.hits, true)}};
        if (r.end == SimRoundRecord::End::Endless) jr["opponentsBroken"] = r.opponentsBroken;
        rounds.push_back(std::move(jr));
    }
    return {{"match", m.match},
            {"player", EggJson(m.player)},
            {"opponent", EggJson(m.opponent)},
            {"difficulty", Round2(m.difficulty)},
            {"finished", m.finished},
            {"winner", m.finished && !m.endless ? nlohmann::json(Winner(m.playerWon)) : nlohmann::json(nullptr)},
            {"playerRounds", m.playerRounds},
            {"opponentRounds", m.opponentRounds},
            {"seconds", Round2(m.seconds)},
            {"rounds", std::move(rounds)}};
}

nlohmann::json SummaryJson(const SimSummary& s) {
    // The win rate is rounded as a percentage and scaled back, which keeps four decimals: 2 wins
    // of 3 give 66.67, then 0.6667.
    return {{"matches", s.matches},
            {"unfinished", s.unfinished},
            {"playerWins", s.playerWins},
            {"playerWinRate", Round2(s.playerWinRate() * 100) / 100},
            {"rounds", s.rounds},
            {"knockOuts", s.knockOuts},
            {"timeOuts", s.timeOuts},
            {"meanRoundSeconds", Round2(s.roundSeconds)},
            {"powersPerRound", {{"player", Round2(s.playerPowers)}, {"opponent", Round2(s.opponentPowers)}}},
            {"hitsPerRound", {{"player", Round2(s.playerHits)}, {"opponent", Round2(s.opponentHits)}}},
            {"longestCombo", s.longestCombo}};
}

// Needs "rounds", "player" and "opponent" to be present; the scalars read through value() fall
// back to a default when absent. A value of the wrong type makes the JSON library throw, so false
// is not the only way this can fail.
bool MatchFromJson(const nlohmann::json& j, SimMatchRecord& m) {
    if (!j.is_object() || !j.contains("rounds") || !j.contains("player") || !j.contains("opponent")) return false;
    m.match = j.value("match", 0);
    ReadEgg(j["player"], m.player);
    ReadEgg(j["opponent"], m.opponent);
    m.difficulty = j.value("difficulty", 0.f);
    m.finished = j.value("finished", false);
    // A null winner, written for unfinished and endless matches, reads as not won, just as
    // "opponent" does.
    m.playerWon = j["winner"].is_string() && j["winner"] == "player";
    m.playerRounds = j.value("playerRounds", 0);
    m.opponentRounds = j.value("opponentRounds", 0);
    m.seconds = j.value("seconds", 0.f);
    m.rounds.clear();
    // MatchJson writes no flag for an endless run, so it is worked out again from the rounds: one
    // that ended as "endless" marks the whole match.
    m.endless = false;
    for (const nlohmann::json& jr : j["rounds"]) {
        SimRoundRecord r;
        r.round = jr.value("round", 0);
        r.playerWon = jr.contains("winner") && jr["winner"].is_string() && jr["winner"] == "player";
        const std::string end = jr.value("end", "");
        // An absent or unknown word falls through to KnockOut, so a new kind of ending needs its
        // own case here as well as in SimEndName.
        r.end = end == "timeout"   ? SimRoundRecord::End::TimeOut
                : end == "endless" ? SimRoundRecord::End::Endless
                                   : SimRoundRecord::End::KnockOut;
        r.seconds = jr.value("seconds", 0.f);
        // Returning here leaves m partly filled, with the rounds read so far, so callers should
        // drop it on false.
        if (!ReadSides(jr, "health", r.health) || !ReadSides(jr, "maxHealth", r.maxHealth) ||
            !ReadSides(jr, "powers", r.powers) || !ReadSides(jr, "longestCombo", r.longestCombo) ||
            !ReadSides(jr, "hits", r.hits))
            return false;
        r.opponentsBroken = jr.value("opponentsBroken", 0);
        m.rounds.push_back(r);
        if (r.end == SimRoundRecord::End::Endless) m.endless = true;
    }
    return true;
}

}  // namespace SimReport
}  // namespace kav
