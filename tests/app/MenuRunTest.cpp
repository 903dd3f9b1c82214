// The game binary from a plain start, headless, in a fresh data folder, the
// way a new player meets it: the start scene, the loading scene with its tap
// to continue, the title screen with the login buttons, the guest login and
// the play button. Each step is read from the report written at that moment.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

class MenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-menu-run-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(const std::string& script, const std::string& args) {
        std::ofstream(dir / "taps.txt") << script;
        const std::string command = "cd " + dir.string() + " && " + KAVRONA_BINARY +
                                    " --headless --seed 1 --data-dir data --input taps.txt --log-file run.log " +
                                    args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Log() const {
        std::ifstream in(dir / "run.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::json Report(const std::string& file) const {
        std::ifstream in(dir / file);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    /// Whether the report lists `name` among the widgets on screen.
    static bool Shows(const nlohmann::json& report, const std::string& name) {
        if (!report.contains("ui")) return false;
        for (const nlohmann::json& w : report["ui"]["widgets"])
            if (w["name"] == name) return true;
        return false;
    }
    static std::string Stage(const nlohmann::json& report) {
        return report.contains("menu") && report["menu"].is_object() ? report["menu"]["stage"].get<std::string>() : "";
    }

    fs::path dir;
};

}  // namespace

TEST_F(MenuRun, AFirstStartLeadsThroughTheLoadingSceneAndTheGuestLoginToThePlayButtons) {
    // A fresh folder: the day's bonus comes up over the loading scene first.
    const std::string script =
        "2.0 tap @DailyBonusCloseButton\n"
        "2.8 tap @ClickToButton\n"
        "4.2 tap @LoginGuest\n"
        "5.8 tap @PlayButton\n";
    ASSERT_EQ(Run(script, "--run 7.5 --report-at 0.3,2.6,4.0,5.6,7.4"), 0) << Log();

    const nlohmann::json loading = Report("report-0.30.json");
    EXPECT_EQ(loading["scene"], "LoadingFromMenuToGame");
    EXPECT_FALSE(Shows(loading, "ClickToButton")) << "the tap to continue waits for the arrows";
    EXPECT_TRUE(Shows(loading, "Arrow1"));

    const nlohmann::json waiting = Report("report-2.60.json");
    EXPECT_EQ(waiting["scene"], "LoadingFromMenuToGame") << "a first start waits for the tap";
    EXPECT_TRUE(Shows(waiting, "ClickToLabel"));

    const nlohmann::json title = Report("report-4.00.json");
    EXPECT_EQ(title["scene"], "MainMenu01");
    EXPECT_EQ(Stage(title), "Start");
    EXPECT_TRUE(Shows(title, "LoginGuest"));
    EXPECT_TRUE(Shows(title, "GameTitle"));
    EXPECT_FALSE(Shows(title, "PlayButton"));

    const nlohmann::json play = Report("report-5.60.json");
    EXPECT_TRUE(Shows(play, "PlayButton"));
    EXPECT_FALSE(Shows(play, "LoginGuest"));

    const nlohmann::json races = Report("report-7.40.json");
    EXPECT_EQ(Stage(races), "RaceSelect");
    EXPECT_NE(Log().find("Main menu takes taps"), std::string::npos);
}
