// kavrona: the game, and the small tools that come with it.
//
//   kavrona [--headless] [--scene NAME] [--run SECONDS] [--fps N] [--seed N]
//           [--data-dir DIR] [--input FILE] [--screenshot FILE --at SECONDS]
//           [--log-file FILE] [--report FILE] [--physics-debug]
//   kavrona prefs list | get KEY | set KEY TYPE VALUE  [--data-dir DIR]
//   kavrona catalogue [--json] [--data-dir DIR]

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/CatalogueTool.h"
#include "app/GameHost.h"
#include "app/PrefsTool.h"
#include "platform/engine/Log.h"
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
    app.add_option("--at", o.screenshotAt, "Game seconds at which to take the screenshot")->needs(shot);
    app.add_option("--log-file", o.logFile, "Also write the log to this file");
    app.add_option("--report", o.reportFile, "Write a JSON report of the run at exit");
    app.add_flag("--physics-debug", o.physicsDebug, "Draw the collider shapes");
    app.add_option("--video-driver", o.videoDriver, "SDL video driver (e.g. dummy)");

    auto* prefs = app.add_subcommand("prefs", "List, read and write saved values (decrypted)");
    std::vector<std::string> prefsArgs;
    std::string prefsDir;
    prefs->add_option("args", prefsArgs, "list | get KEY | set KEY TYPE VALUE")->required();
    prefs->add_option("--data-dir", prefsDir, "Folder of the saved state");

    auto* catalogue = app.add_subcommand("catalogue", "Show the races and eggs as the game builds them");
    kav::CatalogueToolOptions catalogueOptions;
    catalogue->add_flag("--json", catalogueOptions.json, "As JSON");
    catalogue->add_option("--data-dir", catalogueOptions.dataDir, "Folder of the saved state (read only)");

    CLI11_PARSE(app, argc, argv);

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
