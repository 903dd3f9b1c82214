/*
 * Measures how races and eggs fare against each other by playing many simulated matches and
 * printing win tables. RunSimBalance lists the pairings, race against race at one tier and then
 * the eggs of one race among themselves, and gives each a seed. PlayAll runs each pairing in a
 * forked worker, which hands its matches back through a JSON file in a temporary folder. The
 * parent reads the files in pairing order, and Standings and PrintGrid, or the JSON branch, turn
 * the records into the report. No report is made after a stop signal.
 */
#include "app/SimBalance.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimReport.h"
#include "app/SimRunner.h"
#include "app/SimTool.h"
#include "core/EggCatalogueReader.h"
#include "core/RaceTypes.h"
#include "platform/base/Log.h"
#include "platform/base/StopSignal.h"

namespace kav {

namespace {

constexpr int DEFAULT_TIER = 5;
constexpr float DEFAULT_DIFFICULTY = 0.5f;

// One cell of a table: the same two eggs meet for a number of matches, with `player` on the
// player's side. The reverse meeting is a pairing of its own.
struct Pairing {
    bool ladder = false;
    std::string player, opponent;  ///< "Race:position"
    // A negative tier sets no common tier; ladder pairings keep it so that their eggs fight at
    // their own.
    int tier = -1;
    uint64_t seed = 1;
    std::vector<SimMatchRecord> matches;
    bool ran = false;
};

std::string Fixed(double v, int digits = 1) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

std::string Lower(std::string s) {
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The seed of the i-th pairing: spread out so that neighbouring pairings do
// not share draws.
uint64_t PairingSeed(uint64_t seed, size_t index) {
    // Using index + 1 moves the first pairing away from the raw seed as well. The arithmetic is
    // unsigned and wraps around by design.
    uint64_t z = seed + 0x9e3779b97f4a7c15ull * (index + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    // The lowest bit is always set, so a seed is never 0. The result depends on nothing but the
    // seed and the index, so the number of jobs does not change it.
    return (z ^ (z >> 31)) | 1;
}

// Plays one pairing in this (child) process and writes its matches to `path`.
int PlayPairing(const SimToolOptions& o, const Pairing& p, float difficulty, const std::string& path) {
    Log::Init("", true);
    int code = 0;
    nlohmann::json matches = nlohmann::json::array();
    {
        // The inner block destroys the runner before this function returns. The worker then leaves
        // through _exit, which runs no destructors for it.
        SimRunner::Setup s;
        s.seed = p.seed;
        s.playerEgg = p.player;
        s.opponentEgg = p.opponent;
        s.difficulty = difficulty;
        s.skill = o.skill;
        s.arena = o.arena;
        s.tier = p.tier;
        s.level = o.level;
        s.fps = o.fps;
        SimRunner runner(s);
        std::string error;
        // A failed start gives status 2 but still writes a file, with an empty list of matches.
        if (!runner.Start(error)) {
            Log::Error("sim --balance: {}", error);
            code = 2;
        } else {
            for (int i = 1; i <= o.matches; ++i) {
                SimMatchRecord m;
                runner.PlayMatch(i, m);
                matches.push_back(SimReport::MatchJson(m));
                // An unfinished match ends the pairing with status 1. Its record is already in the
                // list, and so are those before it; Standings leaves the unfinished one out.
                if (!m.finished) {
                    code = 1;
                    break;
                }
            }
        }
    }
    std::ofstream file(path);
    file << nlohmann::json{{"matches", matches}}.dump() << "\n";
    // Closing first pushes the last bytes out, so a full disk, for example, shows in the stream's
    // state tested below.
    file.close();
    // Needed because _exit does not flush buffered output.
    Log::Flush();
    return file ? code : 1;
}

// Runs every pairing, `jobs` processes at a time; false when one failed.
bool PlayAll(const SimToolOptions& o, std::vector<Pairing>& pairings, float difficulty, std::ostream& err) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-balance-XXXXXX").string();
    // mkdtemp writes the real name over the X's, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        err << "sim --balance: cannot make a temporary folder\n";
        return false;
    }
    const std::filesystem::path folder = buffer.data();
    auto fileOf = [&folder](size_t i) { return (folder / ("pairing-" + std::to_string(i) + ".json")).string(); };

    bool ok = true;
    // Maps each live worker's process id to the index of its pairing.
    std::map<pid_t, size_t> running;
    size_t next = 0;
    bool stopping = false;
    // Zero or a negative count would start no worker at all, and the loop would end with nothing
    // played.
    const size_t jobs = static_cast<size_t>(std::max(1, o.jobs));
    // Text still buffered at a fork would be copied into the worker along with the rest of memory.
    err.flush();
    while (next < pairings.size() || !running.empty()) {
        while (running.size() < jobs && next < pairings.size() && !StopSignal::Requested()) {
            const pid_t pid = ::fork();
            // The child never returns into this loop: it plays its pairing and exits with the
            // result as its status. _exit keeps it from running the exit handlers it inherited
            // from the parent.
            if (pid == 0) ::_exit(PlayPairing(o, pairings[next], difficulty, fileOf(next)));
            if (pid < 0) {
                err << "sim --balance: cannot start a process\n";
                ok = false;
                // Ends the launching of further pairings, while the outer loop goes on to wait for
                // the workers already running.
                next = pairings.size();
                break;
            }
            running[pid] = next++;
        }
        // With no worker left there is nothing to wait for.
        if (running.empty()) break;
        // `stopping` makes sure the signal is sent once, though the loop passes here again for
        // each worker that ends.
        if (StopSignal::Requested() && !stopping) {
            // Each worker stops its match and removes its own save folder.
            for (const auto& [pid, index] : running) ::kill(pid, SIGTERM);
            stopping = true;
            next = pairings.size();
            ok = false;
        }
        int status = 0;
        const pid_t done = ::waitpid(-1, &status, 0);
        // A signal can interrupt the wait. Going round again lets the stop check above see it.
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) break;
        auto it = running.find(done);
        if (it == running.end()) continue;
        const size_t index = it->second;
        running.erase(it);
        // After a stop the workers are expected to end badly, so no pairing is reported as failed.
        if (StopSignal::Requested()) continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            err << "sim --balance: " << pairings[index].player << " vs " << pairings[index].opponent << " failed\n";
            ok = false;
        }
    }
    // Read by index after the workers are done, so the order in which they finished has no effect
    // on the report. Failed pairings are read too, and the matches they did write still count.
    for (size_t i = 0; i < pairings.size(); ++i) {
        std::ifstream file(fileOf(i));
        // The `false` turns off exceptions: a missing or broken file gives a discarded document
        // and is skipped.
        nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
        if (doc.is_discarded() || !doc.contains("matches")) continue;
        for (const nlohmann::json& jm : doc["matches"]) {
            SimMatchRecord m;
            if (SimReport::MatchFromJson(jm, m)) pairings[i].matches.push_back(std::move(m));
        }
        pairings[i].ran = true;
    }
    std::error_code ec;
    // With an error code the removal does not throw, so a folder that cannot be deleted does not
    // lose the results.
    std::filesystem::remove_all(folder, ec);
    return ok;
}

/// Strength against the field of each name: wins as the player's egg plus
/// wins as the computer's, over the matches against others.
struct Standing {
    int matches = 0, wins = 0;
    std::vector<SimMatchRecord> played;
    // The rate is a fraction from 0 to 1, and 0 when no match was played, which avoids dividing by
    // zero.
    double rate() const { return matches ? static_cast<double>(wins) / matches : 0; }
};

// `nameOf` decides what is ranked: RaceOf groups eggs by race, Whole keeps each egg apart. A
// finished match counts for both sides, so if Chicken:0 beats Duck:0 once, Chicken has 1 win in 1
// match and Duck 0 in 1.
std::map<std::string, Standing> Standings(const std::vector<const Pairing*>& pairings,
                                          std::string (*nameOf)(const std::string&)) {
    std::map<std::string, Standing> out;
    for (const Pairing* p : pairings) {
        const std::string a = nameOf(p->player), b = nameOf(p->opponent);
        // Mirror pairings say nothing about strength, as one side wins whatever happens. A name
        // that met no other gets no entry in the map.
        if (a == b) continue;
        for (const SimMatchRecord& m : p->matches) {
            if (!m.finished) continue;
            Standing& pa = out[a];
            // Inserting into a std::map leaves references to other entries valid, so `pa` still
            // holds after this line.
            Standing& pb = out[b];
            ++pa.matches;
            ++pb.matches;
            (m.playerWon ? pa.wins : pb.wins)++;
            pa.played.push_back(m);
            pb.played.push_back(m);
        }
    }
    return out;
}

// "Duck:3" gives "Duck". Without a colon find returns npos and the whole string is kept, so a bare
// race name works too.
std::string RaceOf(const std::string& eggName) { return eggName.substr(0, eggName.find(':')); }
std::string Whole(const std::string& eggName) { return eggName; }

const Pairing* Find(const std::vector<const Pairing*>& list, const std::string& a, const std::string& b) {
    for (const Pairing* p : list)
        if (p->player == a && p->opponent == b) return p;
    return nullptr;
}

// A pairing that is missing or has no matches shows as 0, the same as one in which the player's
// side lost throughout.
double PlayerRate(const Pairing* p) {
    if (!p) return 0;
    const SimSummary s = SimSummary::Of(p->matches);
    return s.matches ? static_cast<double>(s.playerWins) / s.matches : 0;
}

// `names` are the exact egg names used to find pairings, `labels` the texts shown for them, index
// by index. Rows are the player's side and columns the computer's.
void PrintGrid(const std::vector<const Pairing*>& list, const std::vector<std::string>& names,
               const std::vector<std::string>& labels, const std::map<std::string, Standing>& standing,
               bool byRace, std::ostream& out) {
    size_t width = 10;
    // Two more than the longest label keeps a gap between right-aligned columns.
    for (const std::string& l : labels) width = std::max(width, l.size() + 2);
    auto pad = [](std::string s, size_t w) {
        if (s.size() < w) s.insert(0, w - s.size(), ' ');
        return s;
    };
    out << pad("", width);
    for (const std::string& l : labels) out << pad(l, width);
    out << pad("field", width) << pad("KO", 8) << pad("round s", 9) << "\n";
    for (size_t r = 0; r < names.size(); ++r) {
        out << pad(labels[r], width);
        for (size_t c = 0; c < names.size(); ++c) out << pad(Fixed(PlayerRate(Find(list, names[r], names[c])) * 100), width);
        // Race standings are keyed without the position: the row "Duck:0" looks up "Duck".
        const std::string key = byRace ? RaceOf(names[r]) : names[r];
        auto it = standing.find(key);
        // No matches against others, as with a single race or egg: the row ends after its grid
        // cells.
        if (it == standing.end()) {
            out << "\n";
            continue;
        }
        const SimSummary s = SimSummary::Of(it->second.played);
        out << pad(Fixed(it->second.rate() * 100), width) << pad(Fixed(s.knockOutRate() * 100), 8)
            << pad(Fixed(s.roundSeconds), 9) << "\n";
    }
}

nlohmann::json PairingJson(const Pairing& p) {
    const SimSummary s = SimSummary::Of(p.matches);
    return {{"player", p.player}, {"opponent", p.opponent}, {"tier", p.tier}, {"summary", SimReport::SummaryJson(s)}};
}

}  // namespace

int RunSimBalance(const SimToolOptions& o, std::ostream& out, std::ostream& err) {
    const EggCatalogueContent content = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    if (content.races.empty()) {
        err << "sim --balance: the catalogue has no races\n";
        return 2;
    }
    // A negative tier or difficulty means none was given, so the default applies; 0 is a value of
    // its own.
    const int tier = o.tier >= 0 ? o.tier : DEFAULT_TIER;
    const float difficulty = o.difficulty >= 0 ? o.difficulty : DEFAULT_DIFFICULTY;

    std::vector<std::string> races;
    for (const EggRaceData& race : content.races) races.emplace_back(RaceTypeName(race.RaceType));
    // Points into `content`, which lives until the end of the function. The first race is used
    // unless a player egg is named.
    const EggRaceData* ladderRace = &content.races.front();
    if (!o.player.empty()) {
        // Only the race part of the player option counts here, in any letter case: "duck:3" picks
        // the whole duck ladder.
        const std::string wanted = Lower(RaceOf(o.player));
        auto it = std::find_if(content.races.begin(), content.races.end(), [&](const EggRaceData& r) {
            return Lower(std::string(RaceTypeName(r.RaceType))) == wanted;
        });
        if (it == content.races.end()) {
            err << "sim --balance: \"" << o.player << "\": no such race in the catalogue\n";
            return 2;
        }
        ladderRace = &*it;
    }
    const std::string ladderName(RaceTypeName(ladderRace->RaceType));

    std::vector<Pairing> pairings;
    // Takes every ordered pair, mirrors included, so 3 races make 9 pairings. Each race is
    // represented by its egg at position 0.
    for (const std::string& a : races)
        for (const std::string& b : races) {
            Pairing p;
            p.player = a + ":0";
            p.opponent = b + ":0";
            p.tier = tier;
            pairings.push_back(p);
        }
    std::vector<std::string> ladderEggs;
    for (size_t i = 0; i < ladderRace->GuyList.size(); ++i) ladderEggs.push_back(ladderName + ":" + std::to_string(i));
    for (const std::string& a : ladderEggs)
        for (const std::string& b : ladderEggs) {
            Pairing p;
            p.ladder = true;
            p.player = a;
            p.opponent = b;
            pairings.push_back(p);
        }
    // Seeds follow the position in the joined list, so adding a race or changing the order gives
    // later pairings other seeds and other results.
    for (size_t i = 0; i < pairings.size(); ++i) pairings[i].seed = PairingSeed(o.seed, i);

    const bool ok = PlayAll(o, pairings, difficulty, err);
    if (const int signal = StopSignal::Requested()) {
        err << "sim --balance: stopped by signal " << signal << "\n";
        return StopSignal::ExitStatusFor(signal);
    }

    // These lists point into `pairings`, which must not grow from here on.
    std::vector<const Pairing*> raceList, ladderList;
    std::vector<SimMatchRecord> all;
    for (const Pairing& p : pairings) {
        (p.ladder ? ladderList : raceList).push_back(&p);
        // The overall summary covers the race pairings alone; ladder matches are left out.
        if (!p.ladder) all.insert(all.end(), p.matches.begin(), p.matches.end());
    }
    const auto raceStanding = Standings(raceList, &RaceOf);
    const auto ladderStanding = Standings(ladderList, &Whole);
    const SimSummary overall = SimSummary::Of(all);

    // The ladder's labels carry each egg's own tier, as the catalogue derives it.
    std::vector<std::string> ladderLabels;
    for (const std::string& e : ladderEggs) {
        int eggTier = -1;
        // The tier is read from the match records in which the egg was the player's. An egg at
        // tier 4 is labelled "Chicken:3 t4"; without such records the label has no tier.
        for (const Pairing* p : ladderList)
            for (const SimMatchRecord& m : p->matches)
                if (m.player.eggName == e) eggTier = m.player.tier;
        ladderLabels.push_back(e + (eggTier >= 0 ? " t" + std::to_string(eggTier) : ""));
    }
    std::vector<std::string> raceNames;
    // Has to match the pairings' player and opponent strings exactly, because Find compares them
    // whole.
    for (const std::string& r : races) raceNames.push_back(r + ":0");

    if (o.json) {
        nlohmann::json jr = nlohmann::json::array(), jl = nlohmann::json::array();
        for (const Pairing* p : raceList) jr.push_back(PairingJson(*p));
        for (const Pairing* p : ladderList) jl.push_back(PairingJson(*p));
        nlohmann::json strength = nlohmann::json::object(), ladderStrength = nlohmann::json::object();
        for (const auto& [name, s] : raceStanding)
            strength[name] = {{"matches", s.matches}, {"wins", s.wins}, {"winRate", SimReport::Round2(s.rate() * 100) / 100}};
        for (const auto& [name, s] : ladderStanding)
            ladderStrength[name] = {{"matches", s.matches}, {"wins", s.wins}, {"winRate", SimReport::Round2(s.rate() * 100) / 100}};
        nlohmann::json doc = {{"seed", o.seed},
                              {"matchesPerPairing", o.matches},
                              {"tier", tier},
                              {"difficulty", SimReport::Round2(difficulty)},
                              {"skill", SimReport::Round2(o.skill)},
                              {"arena", o.arena},
                              {"races", {{"pairings", jr}, {"strength", strength}, {"summary", SimReport::SummaryJson(overall)}}},
                              {"ladder", {{"race", ladderName}, {"pairings", jl}, {"strength", ladderStrength}}}};
        out << doc.dump(2) << "\n";
        // The report is printed even when some pairings failed; status 1 then tells the caller
        // that it may be incomplete.
        return ok ? 0 : 1;
    }

    out << "balance: " << o.matches << " matches per pairing, skill " << Fixed(o.skill, 2) << ", difficulty "
        << Fixed(difficulty, 2) << ", arena " << o.arena << ", seed " << o.seed << "\n\n";
    out << "races at tier " << tier << ": the player's win % (row: the player's race, column: the computer's race);\n"
        << "field: the race's win % against the other races on either side; KO: rounds ended by knock-out %;\n"
        << "round s: mean round length in game seconds\n";
    PrintGrid(raceList, raceNames, races, raceStanding, true, out);
    out << "\n";
    SimReport::PrintSummaryText(overall, out);
    out << "\ntier ladder of " << ladderName << " (own tiers): the player's win % (row: the player's egg, column: "
        << "the computer's egg)\n";
    PrintGrid(ladderList, ladderEggs, ladderLabels, ladderStanding, false, out);
    return ok ? 0 : 1;
}

}  // namespace kav
