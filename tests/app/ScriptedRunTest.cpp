// The game binary run headless as a script's author runs it: `tap @Name` on
// the HUD, the run stopped with status 2 by a name that cannot be tapped,
// and reports written at chosen moments (--report-at) that show the screen.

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

class ScriptedRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-scripted-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// Runs a headless fight in `dir` (its working folder) with `script` as
    /// the input; returns the exit status. `start` empty: a plain start.
    int Run(const std::string& script, const std::string& args, const std::string& start = "--scene GameScene01") {
        std::ofstream(dir / "taps.txt") << script;
        const std::string command = "cd " + dir.string() + " && " + KAVRONA_BINARY + " --headless " + start +
                                    " --seed 1 --data-dir data --input taps.txt"
                                    " --log-file run.log " + args + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// The data folder of a player who has finished the tutorial.
    void TutorialDone() const {
        const std::string command = std::string(KAVRONA_BINARY) + " prefs --data-dir " + (dir / "data").string() +
                                    " set TutorialDone bool true >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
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
    static const nlohmann::json* Widget(const nlohmann::json& report, const std::string& name) {
        if (!report.contains("ui")) return nullptr;
        for (const nlohmann::json& w : report["ui"]["widgets"])
            if (w["name"] == name) return &w;
        return nullptr;
    }
    static bool Shows(const nlohmann::json& report, const std::string& name) { return Widget(report, name); }
    static std::string Text(const nlohmann::json& report, const std::string& name) {
        if (!report.contains("ui")) return "<no report>";
        const nlohmann::json* w = Widget(report, name);
        return w ? w->value("text", "") : "<not shown>";
    }
    static std::string Stage(const nlohmann::json& report) {
        return report.contains("menu") && report["menu"].is_object() ? report["menu"]["stage"].get<std::string>() : "";
    }

    fs::path dir;
};

}  // namespace

TEST_F(ScriptedRun, ANameThatCannotBeTappedStopsTheRunWithStatus2AndSaysWhy) {
    struct Case {
        const char* line;
        double at;
        const char* says;
    };
    const Case cases[] = {
        {"5.0 tap @NoSuchWidget", 5.0, "cannot tap @NoSuchWidget: it is unknown"},
        {"5.0 tap @Player1Win1", 5.0, "cannot tap @Player1Win1: it is hidden (inactive)"},  // no round won yet
        {"1.0 tap @SuperButton", 1.0, "cannot tap @SuperButton: it is disabled"},           // before the round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(std::string(c.line) + "\n", "--run 30 --report stop.json"), 2);
        EXPECT_NE(Log().find(c.says), std::string::npos) << Log();
        // Stopped at the tap, not at the end of the 30 s.
        const nlohmann::json report = Report("stop.json");
        ASSERT_TRUE(report.contains("gameTime"));
        // (The report's gameTime is scaled: the fight runs 1.2 times faster.)
        EXPECT_LT(report["gameTime"].get<double>(), c.at * 1.2 + 0.5);
    }
}

TEST_F(ScriptedRun, ReportsAtMomentsShowTheSuperButtonLightUpAndATapOnItFiresThePower) {
    // The round starts at 3.5 s of game time with both bars full; the
    // computer's first look at its own bar is 6 s in, so until then the
    // player's button stays lit. --report-at counts unscaled seconds (the
    // fight runs 1.2 times faster): 2 is before the round, 4 in it.
    // A fresh folder's daily bonus pop-up covers the fight until it is closed.
    ASSERT_EQ(Run("1.5 tap @DailyBonusCloseButton\n5.0 tap @SuperButton\n", "--run 6 --report-at 2,4"), 0) << Log();
    ASSERT_TRUE(fs::exists(dir / "report-2.00.json"));
    ASSERT_TRUE(fs::exists(dir / "report-4.00.json"));
    EXPECT_NE(Log().find("Super button pressed"), std::string::npos) << Log();
    EXPECT_NE(Log().find("of the player's egg"), std::string::npos) << "the tap fired the player's power";

    const nlohmann::json before = Report("report-2.00.json"), during = Report("report-4.00.json");
    EXPECT_LT(before["gameTime"].get<double>(), during["gameTime"].get<double>());
    const nlohmann::json* dim = Widget(before, "SuperButton");
    const nlohmann::json* lit = Widget(during, "SuperButton");
    ASSERT_TRUE(dim && lit);
    EXPECT_EQ((*dim)["enabled"], false);
    EXPECT_EQ((*lit)["enabled"], true);
    EXPECT_LT((*dim)["alpha"].get<double>(), (*lit)["alpha"].get<double>());

    // Beside the --report file, named after it; nothing left in the working folder.
    fs::create_directories(dir / "out");
    ASSERT_EQ(Run("", "--run 3 --report out/fight.json --report-at 2.5"), 0);
    EXPECT_TRUE(fs::exists(dir / "out/fight.json"));
    EXPECT_TRUE(fs::exists(dir / "out/fight-2.50.json"));
    EXPECT_FALSE(fs::exists(dir / "report-2.50.json"));
    EXPECT_TRUE(Widget(Report("out/fight-2.50.json"), "ClockDial"));
}

// A plain start of a player past the tutorial: the start scene, the loading
// scene that moves on by itself, the title screen with the login buttons, the
// guest login and the play button.
TEST_F(ScriptedRun, AStartAfterTheTutorialLeadsThroughTheLoadingSceneAndTheGuestLoginToThePlayButtons) {
    TutorialDone();
    // The day's bonus comes up over the title screen first.
    const std::string script =
        "2.0 tap @DailyBonusCloseButton\n"
        "4.2 tap @LoginGuest\n"
        "5.8 tap @PlayButton\n";
    ASSERT_EQ(Run(script, "--run 7.5 --report-at 0.3,4.0,5.6,7.4", ""), 0) << Log();

    const nlohmann::json loading = Report("report-0.30.json");
    EXPECT_EQ(loading["scene"], "LoadingFromMenuToGame");
    EXPECT_FALSE(Shows(loading, "ClickToButton")) << "no tap to continue once the tutorial is done";
    EXPECT_TRUE(Shows(loading, "Arrow1"));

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

// The whole way round, through the real binary: a first start of the
// automatic player, the loading scene, the guest login, the play button, the centred race
// card, its egg panel with the chosen egg, the fight button, the versus roll,
// the fight played by the automatic player, the end screen and its main-menu
// button, back on the race carousel. Each step is read from a report.
TEST_F(ScriptedRun, FromAFirstStartThroughAFightAndBackToTheRaceCarousel) {
    // The automatic player is offered no tutorial: the loading scene moves on by itself.
    const std::string path =
        "2.0 tap @DailyBonusCloseButton\n"
        "4.2 tap @LoginGuest\n"
        "5.8 tap @PlayButton\n"
        "7.6 tap 0.46 0.5\n"  // the race card in the middle: the chosen egg's race
        "11.0 tap @FightButton\n";
    // First run: every second from the title screen on, until the end screen's buttons.
    std::string moments = "4.00,7.40,10.00,12.50,18.00";
    constexpr int FIRST = 20, LAST = 240;
    for (int t = FIRST; t <= LAST; ++t) moments += "," + std::to_string(t) + ".00";
    ASSERT_EQ(Run(path, "--run " + std::to_string(LAST + 1) + " --report-at " + moments, "--autoplay 1"), 0) << Log();
    const auto at = [this](double t) {
        char name[32];
        std::snprintf(name, sizeof name, "report-%.2f.json", t);
        return Report(name);
    };
    struct Step {
        double at;
        const char* scene;
        const char* stage;
    };
    for (const Step& s : {Step{4, "MainMenu01", "Start"}, Step{7.4, "MainMenu01", "RaceSelect"},
                          Step{10, "MainMenu01", "EggSelect"}, Step{12.5, "MainMenu01", ""},
                          Step{25, "GameScene01", ""}}) {
        SCOPED_TRACE(s.at);
        const nlohmann::json r = at(s.at);
        EXPECT_EQ(r["scene"], s.scene);
        EXPECT_EQ(Stage(r), s.stage);
    }
    EXPECT_TRUE(Shows(at(10), "FightButton"));
    // The opponent the roll stopped on is the one fought.
    const nlohmann::json versus = at(18), fight = at(25);
    std::string rolled, fought;
    for (const nlohmann::json& w : versus["ui"]["widgets"])
        if (w["name"] == "NameLabel" && w["screen"] == "EnemyCardMain") rolled = w["text"];
    if (const nlohmann::json* w = Widget(fight, "LabelOpponent")) fought = (*w)["text"];
    EXPECT_FALSE(rolled.empty());
    EXPECT_EQ(fought, rolled);

    int tappable = 0;
    for (int t = FIRST; t <= LAST && !tappable; ++t) {
        const nlohmann::json r = at(t);
        const nlohmann::json* button = Widget(r, "MainMenuButton");
        if (button && (*button)["enabled"].get<bool>()) tappable = t;
    }
    ASSERT_GT(tappable, 0) << "the match never reached its end screen";

    // Second run, the same up to then: the main-menu button leads to the carousel.
    fs::remove_all(dir / "data");
    const std::string back = std::to_string(tappable) + ".05 tap @MainMenuButton\n";
    ASSERT_EQ(Run(path + back, "--run " + std::to_string(tappable + 3) + " --report menu.json", "--autoplay 1"), 0)
        << Log();
    const nlohmann::json menu = Report("menu.json");
    EXPECT_EQ(menu["scene"], "MainMenu01");
    EXPECT_EQ(Stage(menu), "RaceSelect");
    EXPECT_EQ(menu["matchesPlayed"].size(), 1u);
}

// The guided first fight, the way a new player meets it: a fresh folder, the
// tap to continue, every step followed where the finger points (the ripple
// under the fingertip, `tap @TutorialRipple`, or the button it points at),
// each step's text read from a report at its moment, the exit question, the
// real fight that follows, and a second start that goes to the menu.
TEST_F(ScriptedRun, AFreshStartTeachesEveryStepThenAFightFollowsAndTheNextStartIsTheMenu) {
    // Taps follow the finger to the point or the button it names; the one at
    // 5.8 is on the wrong half.
    const std::string script =
        "2.0 tap @ClickToButton\n"
        "5.8 tap 0.2 0.5\n"
        "6.0 tap @TutorialRipple\n"
        "7.6 tap @TutorialRipple\n"
        "10.0 tap @TutorialRipple\n"
        "11.8 tap @TutorialRipple\n"
        "14.5 tap @SuperButton\n"
        "18.6 tap @ExitButton\n"
        "19.5 tap @YesButton\n";
    ASSERT_EQ(Run(script, "--run 31 --report-at 1.9,5.7,5.95,6.5,7.3,9.7,11.5,14.2,15,18.4,19.2,30", ""), 0) << Log();

    EXPECT_EQ(Report("report-1.90.json")["scene"], "LoadingFromMenuToGame");
    EXPECT_EQ(Text(Report("report-1.90.json"), "ClickToLabel"), "Tap to continue");
    struct Moment {
        const char* file;
        const char* text;
    };
    for (const Moment& m : {Moment{"report-5.70.json", "Tap to jump right"}, Moment{"report-5.95.json", "Tap to jump right"},
                            Moment{"report-6.50.json", ""}, Moment{"report-7.30.json", "Tap to attack!"},
                            Moment{"report-9.70.json", "Tap to jump left"}, Moment{"report-11.50.json", "Tap to attack!"},
                            Moment{"report-14.20.json", "Use superpower!"}, Moment{"report-15.00.json", ""},
                            Moment{"report-18.40.json", "Tap for menu"}}) {
        SCOPED_TRACE(m.file);
        const nlohmann::json r = Report(m.file);
        EXPECT_EQ(r["scene"], "GameScene01");
        EXPECT_EQ(Text(r, "TutorialLabel"), m.text);
    }
    const std::string log = Log();
    EXPECT_NE(log.find("Touching right"), std::string::npos);
    EXPECT_NE(log.find("Touching left"), std::string::npos);
    EXPECT_NE(log.find("Super power: "), std::string::npos);

    const nlohmann::json question = Report("report-19.20.json");
    EXPECT_EQ(Text(question, "QuestionLabel"), "Well done! You are ready for a real fight.");
    EXPECT_EQ(Text(question, "TutorialLabel"), "<not shown>");
    EXPECT_EQ(Text(question, "TutorialFinger"), "<not shown>");

    const nlohmann::json fight = Report("report-30.00.json");
    EXPECT_EQ(fight["gameState"], "GameRoundStarted") << "a real fight follows the tutorial";
    EXPECT_EQ(Text(fight, "TutorialLabel"), "<not shown>");
    const std::string stored = "cd " + dir.string() + " && " + KAVRONA_BINARY +
                               " prefs --data-dir data get TutorialDone | grep -q 'bool true'";
    EXPECT_EQ(std::system(stored.c_str()), 0) << "stored once the tutorial ends";

    // The next start goes to the menu by itself.
    ASSERT_EQ(Run("", "--run 2 --report again.json", ""), 0) << Log();
    EXPECT_EQ(Report("again.json")["scene"], "MainMenu01");
}
