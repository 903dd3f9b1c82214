// kavrona: the game, and the small tools that come with it.
//
//   kavrona [--headless] [--scene NAME] [--run SECONDS] [--fps N] [--seed N]
//           [--data-dir DIR] [--input FILE] [--screenshot FILE --at SECONDS[,SECONDS…]]
//           [--log-file FILE] [--report FILE] [--report-at SECONDS[,SECONDS…]] [--physics-debug]
//           [--player EGG] [--opponent EGG] [--difficulty D] [--autoplay SKILL] [--mode single|multi]
//           [--language en|tr] [--backend URL] [--ask egg|race|price|energy|exit|ok]
//           [--store gold|energy|video]
//   kavrona prefs [list | get KEY | set KEY TYPE VALUE]  [--data-dir DIR]
//   kavrona catalogue [--json] [--data-dir DIR]
//   kavrona objectives [--json] [--data-dir DIR]
//   kavrona opponents [--json] [--backend URL] [--data-dir DIR]
//   kavrona sim --matches N [--seed S] [--player EGG] [--opponent EGG]
//               [--difficulty D] [--skill K] [--mode single|endless|multi]
//               [--arena NAME] [--json] [--balance] [--tier T] [--level L] [--jobs J]

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/CatalogueTool.h"
#include "app/CliChecks.h"
#include "app/GameHost.h"
#include "app/QuestionDemo.h"
#include "app/StoreDemo.h"
#include "app/ObjectivesTool.h"
#include "app/OpponentsTool.h"
#include "app/PrefsTool.h"
#include "app/SimTool.h"
#include "platform/base/Log.h"
#include "platform/sdk/DataFolder.h"

namespace {
/// The longest run or moment the command line takes (about 115 days).
constexpr double MAX_SECONDS = 1e7;
}  // namespace

// Declares every option first, lets the parser fill the bound variables, then runs the one tool
// named, or the game when none is. The status of whatever ran becomes the process's own.
int main(int argc, char** argv) {
    using kav::CliChecks::FiniteRange;
    using kav::CliChecks::NotEmpty;
    using kav::CliChecks::ServiceUrl;
    using kav::CliChecks::WholeRange;
    CLI::App app{"Kavrona: two eggs, one arena."};
    // The same number stands in GameVersion(), so the two have to change together.
    app.set_version_flag("--version", "0.1.0");
    // The options below are bound to these fields by reference: parsing writes straight into them,
    // and a field whose option is not given keeps its default. They must stay alive until parsing
    // is over.
    kav::HostOptions o;
    app.add_flag("--headless", o.headless, "No window, audio or waiting: a fixed frame time");
    app.add_option("--scene", o.scene, "Scene to start in");
    app.add_option("--run", o.runSeconds, "Stop after this many seconds (unscaled game time)")
        ->check(FiniteRange(0, MAX_SECONDS));
    // The lower bound of 1 matters, since a frame lasts 1/fps seconds and 0 would give no frame
    // time.
    app.add_option("--fps", o.fps, "Frames per second (headless: the fixed frame time)")->check(WholeRange(1, 1000));
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "Folder of the saved state")->check(NotEmpty());
    app.add_option("--input", o.inputFile, "Script of timed touches and keys")->check(CLI::ExistingFile);
    auto* shot = app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the screen");
    // The comma splits one argument into several moments, and each is checked against the range.
    // Without --screenshot the option is refused, as there would be no file to write to. The
    // pointer is kept for the check against --run further down.
    auto* at = app.add_option("--at", o.screenshotAt,
                              "Seconds (unscaled) of the screenshot; several (--at 5,6.5,8) make one file each")
                   ->delimiter(',')
                   ->check(FiniteRange(0, MAX_SECONDS))
                   ->needs(shot);
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_option("--report", o.reportFile, "Write a JSON report of the run at exit");
    auto* reportAt =
        app.add_option("--report-at", o.reportAt,
                       "Seconds (unscaled) at which to write the report as well (--report-at 2,4: report-2.00.json, …)")
            ->delimiter(',')
            ->check(FiniteRange(0, MAX_SECONDS));
    app.add_flag("--physics-debug", o.physicsDebug, "Draw the collider shapes");
    app.add_option("--video-driver", o.videoDriver, "SDL video driver (e.g. dummy)");
    app.add_option("--player", o.playerEgg, "The player's egg, RACE:POSITION (e.g. Owl:1); it becomes the chosen egg");
    app.add_option("--opponent", o.opponentEgg, "The computer's egg, RACE:POSITION");
    app.add_option("--difficulty", o.difficulty, "The computer's difficulty (0 to 1.25)")->check(FiniteRange(0, 1.25));
    app.add_option("--autoplay", o.autoplay, "The automatic player of this skill (0 to 1) plays the player's egg")
        ->check(FiniteRange(0, 1));
    app.add_option("--mode", o.mode, "single, or multi: a two-player match (--player and --opponent pick the eggs)")
        ->check(CLI::IsMember({"single", "multi"}));
    app.add_option("--language", o.language, "en or tr: the language shown, kept as the player's choice");
    app.add_option("--backend", o.backend, "Play online against this backend (http or https address)")
        ->check(ServiceUrl());
    app.add_option("--ask", o.ask, "Put a question up in the dialog at start (developers): egg, race, price, energy, exit or ok")
        ->check(CLI::IsMember(kav::QuestionDemo::Kinds()));
    // Takes its list from the same Kinds() that Stage tests against, so a kind added there is
    // accepted here without a change.
    app.add_option("--store", o.store, "Open the store at start (developers): gold, energy, or video (the gold page's video playing)")
        ->check(CLI::IsMember(kav::StoreDemo::Kinds()));

    auto* prefs = app.add_subcommand("prefs", "List, read and write saved values (decrypted)");
    std::vector<std::string> prefsArgs;
    // Kept apart from o.dataDir because --data-dir may stand before or after the word prefs; which
    // one counts is settled once parsing is done.
    std::string prefsDir;
    // A name without dashes is positional, so the bare words are gathered in order: `prefs get
    // KEY` gives the two strings "get" and "KEY".
    prefs->add_option("args", prefsArgs, "list | get KEY | set KEY TYPE VALUE (nothing: list)");
    prefs->add_option("--data-dir", prefsDir, "Folder of the saved state")->check(NotEmpty());

    auto* objectives = app.add_subcommand("objectives", "Show the objective slots, the level and the counters");
    kav::ObjectivesToolOptions objectivesOptions;
    objectives->add_flag("--json", objectivesOptions.json, "As JSON");
    objectives->add_option("--data-dir", objectivesOptions.dataDir, "Folder of the saved state (read only)")
        ->check(NotEmpty());

    auto* opponents = app.add_subcommand("opponents", "Build the opponent pool as a game start would and show it");
    kav::OpponentsToolOptions opponentsOptions;
    opponents->add_flag("--json", opponentsOptions.json, "As JSON");
    opponents->add_option("--backend", opponentsOptions.backend, "The backend (http or https address)")
        ->check(ServiceUrl());
    opponents->add_option("--data-dir", opponentsOptions.dataDir, "Folder of the saved state")->check(NotEmpty());

    auto* catalogue = app.add_subcommand("catalogue", "Show the races and eggs as the game builds them");
    kav::CatalogueToolOptions catalogueOptions;
    catalogue->add_flag("--json", catalogueOptions.json, "As JSON");
    catalogue->add_option("--data-dir", catalogueOptions.dataDir, "Folder of the saved state (read only)")
        ->check(NotEmpty());

    auto* sim = app.add_subcommand("sim", "Play whole matches headless with the automatic player");
    kav::SimToolOptions simOptions;
    sim->add_option("--matches", simOptions.matches, "Matches to play (per pairing with --balance)")
        ->check(WholeRange(1, 100000));
    sim->add_option("--seed", simOptions.seed, "Seed of the run (the same seed plays the same matches)");
    sim->add_option("--player", simOptions.player, "The player's egg, RACE:POSITION (e.g. Duck:2)");
    sim->add_option("--opponent", simOptions.opponent, "The computer's egg, RACE:POSITION");
    // Only a value that is given is checked. The default of -1, which means the opponent's own
    // difficulty, lies outside this range and still stands when the option is left out; the same
    // goes for --tier.
    sim->add_option("--difficulty", simOptions.difficulty, "The computer's difficulty (0 to 1.25)")
        ->check(FiniteRange(0, 1.25));
    sim->add_option("--skill", simOptions.skill, "The automatic player's skill (0 beginner, 1 expert)")
        ->check(FiniteRange(0, 1));
    sim->add_option("--mode", simOptions.mode, "single, endless or multi (two automatic players)")
        ->check(CLI::IsMember({"single", "endless", "multi"}));
    sim->add_option("--arena", simOptions.arena, "Arena scene (GameScene01, GameScene02)")
        ->check(CLI::IsMember({"GameScene01", "GameScene02"}));
    sim->add_flag("--json", simOptions.json, "As JSON");
    sim->add_flag("--balance", simOptions.balance, "Every race against every race, and a tier ladder");
    sim->add_option("--tier", simOptions.tier, "Every egg fights at this tier")->check(WholeRange(0, 100));
    // The pointer is kept because the value alone cannot tell a given `--level 7` from the default
    // 7.
    auto* simLevel = sim->add_option("--level", simOptions.level, "The player's level")->check(WholeRange(1, 1000));
    // An empty name is refused because an empty dataDir already means a temporary folder.
    sim->add_option("--data-dir", simOptions.dataDir, "Keep the saved state in this folder between matches and runs")
        ->check(NotEmpty());
    sim->add_option("--jobs", simOptions.jobs, "With --balance: pairings played at once")->check(WholeRange(1, 64));
    // Narrower than the game's own --fps: simulated frames last between 1/240 and 1/10 of a
    // second.
    sim->add_option("--fps", simOptions.fps, "Frames per second of the simulated play")->check(WholeRange(10, 240));

    // A status of 0 or more means the program ends here with it; a negative one means carry on.
    // None of the bound variables holds its parsed value before this call.
    if (int status = kav::CliChecks::Parse(app, argc, argv); status >= 0) return status;
    // A moment after the end of the run would silently make nothing.
    if (o.runSeconds >= 0) {
        // Each option travels with its list of moments so that the message can name the right one.
        // A moment equal to the end passes: with --run 5, --at 5 is accepted and --at 5.5 is
        // refused. When runSeconds is negative there is no end to compare with, and the whole
        // check is skipped.
        for (auto [option, moments] : {std::pair{at, &o.screenshotAt}, std::pair{reportAt, &o.reportAt}})
            for (double moment : *moments)
                if (moment > o.runSeconds) {
                    std::cerr << option->get_name() << ": " << moment << " is after the end of the run (--run "
                              << o.runSeconds << ")\n";
                    return kav::CliChecks::BAD_INPUT;
                }
    }

    // The one tool started without Log::Init here: the balance run has to fork its workers before
    // the log's flush thread exists, so the sim code opens the log itself.
    if (*sim) {
        simOptions.levelGiven = simLevel->count() > 0;
        return kav::RunSimTool(simOptions, std::cout, std::cerr);
    }

    if (*prefs) {
        kav::Log::Init("", true);
        // The folder given after prefs wins, then the one given before it, then the default:
        // `kavrona --data-dir a prefs --data-dir b` works on b.
        std::string dir = prefsDir.empty() ? (o.dataDir.empty() ? kav::DataFolder::Default() : o.dataDir) : prefsDir;
        if (prefsArgs.empty()) prefsArgs = {"list"};
        return kav::RunPrefsTool(prefsArgs, dir, std::cout, std::cerr);
    }

    if (*objectives) {
        kav::Log::Init("", true);
        // Same order as for prefs: the tool's own folder, the general one, then the default.
        if (objectivesOptions.dataDir.empty())
            objectivesOptions.dataDir = o.dataDir.empty() ? kav::DataFolder::Default() : o.dataDir;
        return kav::RunObjectivesTool(objectivesOptions, std::cout, std::cerr);
    }

    // Both the folder and the backend fall back on the general options, so they may stand on
    // either side of the subcommand. Unlike the other tools, no default folder is filled in: with
    // neither given, the tool receives an empty name.
    if (*opponents) {
        kav::Log::Init("", true);
        if (opponentsOptions.dataDir.empty()) opponentsOptions.dataDir = o.dataDir;
        if (opponentsOptions.backend.empty()) opponentsOptions.backend = o.backend;
        return kav::RunOpponentsTool(opponentsOptions, std::cout, std::cerr);
    }

    if (*catalogue) {
        kav::Log::Init("", true);
        if (catalogueOptions.dataDir.empty())
            catalogueOptions.dataDir = o.dataDir.empty() ? kav::DataFolder::Default() : o.dataDir;
        return kav::RunCatalogueTool(catalogueOptions, std::cout, std::cerr);
    }

    // Reached only when no subcommand was given. The log is opened before the game starts so that
    // --log-file covers the run from its first message.
    kav::Log::Init(o.logFile, o.headless);
    return kav::RunGame(o);
}
