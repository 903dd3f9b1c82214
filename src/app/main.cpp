// kavrona: the game, and the small tools that come with it.
//
//   kavrona [--headless] [--scene NAME] [--run SECONDS] [--fps N] [--seed N]
//           [--data-dir DIR] [--input FILE] [--screenshot FILE --at SECONDS[,SECONDS…]]
//           [--log-file FILE] [--report FILE] [--report-at SECONDS[,SECONDS…]] [--physics-debug]
//           [--player EGG] [--opponent EGG] [--difficulty D] [--autoplay SKILL]
//           [--language en|tr]
//   kavrona prefs list | get KEY | set KEY TYPE VALUE  [--data-dir DIR]
//   kavrona catalogue [--json] [--data-dir DIR]
//   kavrona sim --matches N [--seed S] [--player EGG] [--opponent EGG]
//               [--difficulty D] [--skill K] [--mode single|endless]
//               [--arena NAME] [--json] [--balance] [--tier T] [--level L] [--jobs J]

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/CatalogueTool.h"
#include "app/GameHost.h"
#include "app/PrefsTool.h"
#include "app/SimTool.h"
#include "platform/base/Log.h"
#include "platform/sdk/DataFolder.h"

int main(int argc, char** argv) {
    CLI::App app{"Kavrona: two eggs, one arena."};
    app.set_version_flag("--version", "0.1.0");
    kav::HostOptions o;
    std::string at;
    app.add_flag("--headless", o.headless, "No window, audio or waiting: a fixed frame time");
    app.add_option("--scene", o.scene, "Scene to start in");
    app.add_option("--run", o.runSeconds, "Stop after this many seconds of game time");
    app.add_option("--fps", o.fps, "Frames per second (headless: the fixed frame time)")->check(CLI::Range(1, 1000));
    app.add_option("--seed", o.seed, "Seed of the random generator");
    app.add_option("--data-dir", o.dataDir, "Folder of the saved state");
    app.add_option("--input", o.inputFile, "Script of timed touches and keys");
    auto* shot = app.add_option("--screenshot", o.screenshotFile, "Write a PNG of the screen");
    app.add_option("--at", o.screenshotAt, "Game seconds of the screenshot; several (--at 5,6.5,8) make one file each")
        ->delimiter(',')
        ->needs(shot);
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_option("--report", o.reportFile, "Write a JSON report of the run at exit");
    app.add_option("--report-at", o.reportAt,
                   "Game seconds at which to write the report as well (--report-at 2,4: report-2.00.json, report-4.00.json)")
        ->delimiter(',');
    app.add_flag("--physics-debug", o.physicsDebug, "Draw the collider shapes");
    app.add_option("--video-driver", o.videoDriver, "SDL video driver (e.g. dummy)");
    app.add_option("--player", o.playerEgg, "The player's egg, RACE:POSITION (e.g. Owl:1); it becomes the chosen egg");
    app.add_option("--opponent", o.opponentEgg, "The computer's egg, RACE:POSITION");
    app.add_option("--difficulty", o.difficulty, "The computer's difficulty (0 to 1.25)")->check(CLI::Range(0.0f, 2.0f));
    app.add_option("--autoplay", o.autoplay, "The automatic player of this skill (0 to 1) plays the player's egg")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--language", o.language, "en or tr: the language shown, kept as the player's choice");

    auto* prefs = app.add_subcommand("prefs", "List, read and write saved values (decrypted)");
    std::vector<std::string> prefsArgs;
    std::string prefsDir;
    prefs->add_option("args", prefsArgs, "list | get KEY | set KEY TYPE VALUE")->required();
    prefs->add_option("--data-dir", prefsDir, "Folder of the saved state");

    auto* catalogue = app.add_subcommand("catalogue", "Show the races and eggs as the game builds them");
    kav::CatalogueToolOptions catalogueOptions;
    catalogue->add_flag("--json", catalogueOptions.json, "As JSON");
    catalogue->add_option("--data-dir", catalogueOptions.dataDir, "Folder of the saved state (read only)");

    auto* sim = app.add_subcommand("sim", "Play whole matches headless with the automatic player");
    kav::SimToolOptions simOptions;
    sim->add_option("--matches", simOptions.matches, "Matches to play (per pairing with --balance)")
        ->check(CLI::Range(1, 100000));
    sim->add_option("--seed", simOptions.seed, "Seed of the run (the same seed plays the same matches)");
    sim->add_option("--player", simOptions.player, "The player's egg, RACE:POSITION (e.g. Duck:2)");
    sim->add_option("--opponent", simOptions.opponent, "The computer's egg, RACE:POSITION");
    sim->add_option("--difficulty", simOptions.difficulty, "The computer's difficulty (0 to 1.25)")
        ->check(CLI::Range(0.0f, 2.0f));
    sim->add_option("--skill", simOptions.skill, "The automatic player's skill (0 beginner, 1 expert)")
        ->check(CLI::Range(0.0f, 1.0f));
    sim->add_option("--mode", simOptions.mode, "single or endless")->check(CLI::IsMember({"single", "endless"}));
    sim->add_option("--arena", simOptions.arena, "Arena scene (GameScene01, GameScene02)");
    sim->add_flag("--json", simOptions.json, "As JSON");
    sim->add_flag("--balance", simOptions.balance, "Every race against every race, and a tier ladder");
    sim->add_option("--tier", simOptions.tier, "Every egg fights at this tier")->check(CLI::Range(0, 100));
    sim->add_option("--level", simOptions.level, "The player's level")->check(CLI::Range(1, 1000));
    sim->add_option("--jobs", simOptions.jobs, "With --balance: pairings played at once")->check(CLI::Range(1, 64));
    sim->add_option("--fps", simOptions.fps, "Frames per second of the simulated play")->check(CLI::Range(10, 240));

    CLI11_PARSE(app, argc, argv);

    if (*sim) return kav::RunSimTool(simOptions, std::cout, std::cerr);

    if (*prefs) {
        kav::Log::Init("", true);
        std::string dir = prefsDir.empty() ? (o.dataDir.empty() ? kav::DataFolder::Default() : o.dataDir) : prefsDir;
        return kav::RunPrefsTool(prefsArgs, dir, std::cout, std::cerr);
    }

    if (*catalogue) {
        kav::Log::Init("", true);
        if (catalogueOptions.dataDir.empty())
            catalogueOptions.dataDir = o.dataDir.empty() ? kav::DataFolder::Default() : o.dataDir;
        return kav::RunCatalogueTool(catalogueOptions, std::cout, std::cerr);
    }

    kav::Log::Init(o.logFile, o.headless);
    return kav::RunGame(o);
}
