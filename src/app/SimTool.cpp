/*
 * Checks the options first, then installs the signal handling, then either hands everything to the
 * balance run or plays the matches one after another on a single SimRunner. One runner serves the
 * whole series, so its session and saved state carry over from match to match. Results go to the
 * output stream, while errors and wall-clock speed go to the error stream, which keeps the output
 * repeatable. Each way out returns the process's exit status.
 */
#include "app/SimTool.h"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <vector>

#include "app/SimBalance.h"
#include "app/SimReport.h"
#include "app/SimRunner.h"
#include "fight/AutoPlayer.h"
#include "platform/base/Log.h"
#include "platform/base/StopSignal.h"

namespace kav {

namespace {

// The first rule broken writes one line to `err` and ends the check, so RunSimTool returns 2
// before any handler, worker or save folder exists.
bool CheckOptions(const SimToolOptions& o, std::ostream& err) {
    if (o.mode != "single" && o.mode != "endless" && o.mode != "multi") {
        err << "sim: --mode is single, endless or multi, not \"" << o.mode << "\"\n";
        return false;
    }
    if (o.balance && o.mode == "multi") {
        err << "sim: --balance weighs the eggs against the computer; --mode multi does not go with it\n";
        return false;
    }
    if (o.balance && !o.dataDir.empty()) {
        err << "sim: --balance plays in folders of its own; --data-dir does not go with it\n";
        return false;
    }
    if (o.matches < 1) {
        err << "sim: --matches must be at least 1\n";
        return false;
    }
    return true;
}

// Leaves matchLimitSeconds alone, so a match is given up after Setup's default of 1500 seconds.
SimRunner::Setup SetupOf(const SimToolOptions& o) {
    SimRunner::Setup s;
    s.seed = o.seed;
    s.playerEgg = o.player;
    s.opponentEgg = o.opponent;
    s.difficulty = o.difficulty;
    s.skill = o.skill;
    // For "single" both flags stay false; CheckOptions has already refused other names.
    s.endless = o.mode == "endless";
    s.multi = o.mode == "multi";
    s.arena = o.arena;
    s.tier = o.tier;
    s.level = o.level;
    s.fps = o.fps;
    s.dataDir = o.dataDir;
    // With --data-dir and no --level this is true, and the default 7 does not replace the folder's
    // own level; adding --level 12 makes it false, and 12 is used.
    s.keepStoredLevel = !o.dataDir.empty() && !o.levelGiven;
    return s;
}

int RunMatches(const SimToolOptions& o, std::ostream& out, std::ostream& err) {
    Log::Init("", true);
    // Taken before the runner is built, so the reported speed includes the time Start takes.
    const auto wallStart = std::chrono::steady_clock::now();
    SimRunner runner(SetupOf(o));
    std::string error;
    if (!runner.Start(error)) {
        err << "sim: " << error << "\n";
        return 2;
    }
    std::vector<SimMatchRecord> matches;
    for (int i = 1; i <= o.matches; ++i) {
        SimMatchRecord m;
        runner.PlayMatch(i, m);
        // Text appears match by match, but JSON is a single document and has to wait for the end;
        // a run stopped by a signal therefore prints no JSON.
        if (!o.json) SimReport::PrintMatchText(m, out);
        // Copied out first, because `m` is moved from on the next line.
        const bool finished = m.finished;
        matches.push_back(std::move(m));
        if (!finished) break;  // the session is stuck; later matches would not start cleanly
    }
    // Must come before the summary: a signal also leaves its match unfinished, and would otherwise
    // end as status 1.
    if (const int signal = StopSignal::Requested()) {
        // The runner goes out of scope on the way out, taking its temporary
        // save folder with it.
        const auto whole = std::count_if(matches.begin(), matches.end(), [](const SimMatchRecord& m) { return m.finished; });
        err << "sim: stopped by signal " << signal << " after " << whole << " whole match(es)\n";
        return StopSignal::ExitStatusFor(signal);
    }
    const SimSummary summary = SimSummary::Of(matches);
    if (o.json) {
        nlohmann::json matchList = nlohmann::json::array();
        for (const SimMatchRecord& m : matches) matchList.push_back(SimReport::MatchJson(m));
        nlohmann::json doc = {{"seed", o.seed},
                              {"mode", o.mode},
                              {"arena", o.arena},
                              {"skill", SimReport::Round2(o.skill)},
                              {"matches", std::move(matchList)},
                              {"summary", SimReport::SummaryJson(summary)}};
        out << doc.dump(2) << "\n";
    } else {
        SimReport::PrintSummaryText(summary, out);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double played = runner.simulatedSeconds();
    err << "sim: " << played << " s of play in " << wall << " s (" << (wall > 0 ? played / wall : 0)
        << "x real time)";
    if (const AutoPlayer* p = runner.autoPlayer())
        err << "; the automatic player tapped " << p->divesTapped << " dives, " << p->kicksTapped << " kicks, "
            << p->superTaps << " super presses (" << p->misjudged << " misjudged)";
    err << "\n";
    return summary.unfinished ? 1 : 0;
}

}  // namespace

int RunSimTool(const SimToolOptions& o, std::ostream& out, std::ostream& err) {
    if (!CheckOptions(o, err)) return 2;
    StopSignal::Install();
    // The balance run starts its worker processes before anything logs
    // (the log's flush thread would not survive a fork); each worker opens
    // its own log.
    if (o.balance) return RunSimBalance(o, out, err);
    return RunMatches(o, out, err);
}

}  // namespace kav
