// The guided first fight through the real binary, the way a new player meets
// it: a fresh folder, the tap to continue, every step followed where the
// finger points (`tap @TutorialRipple`, the ripple under the fingertip, or the
// button it points at), each
// step's text read from a report at its moment, the exit question, the real
// fight that follows, and a second start that goes to the menu.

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

class TutorialRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-tutorial-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Shell(const std::string& command) const {
        const int status = std::system(("cd " + dir.string() + " && " + command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    /// A plain headless start with `script` as the input.
    int Run(const std::string& script, const std::string& args) const {
        std::ofstream(dir / "taps.txt") << script;
        return Shell(std::string(KAVRONA_BINARY) +
                     " --headless --seed 1 --data-dir data --input taps.txt --log-file run.log " + args);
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
    static std::string Text(const nlohmann::json& report, const std::string& name) {
        if (!report.contains("ui")) return "<no report>";
        for (const nlohmann::json& w : report["ui"]["widgets"])
            if (w["name"] == name) return w.value("text", "");
        return "<not shown>";
    }

    fs::path dir;
};

TEST_F(TutorialRun, AFreshStartTeachesEveryStepThenAFightFollowsAndTheNextStartIsTheMenu) {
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
    ASSERT_EQ(Run(script, "--run 31 --report-at 1.9,5.7,5.95,6.5,7.3,9.7,11.5,14.2,15,18.4,19.2,30"), 0) << Log();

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
    EXPECT_EQ(Shell(std::string(KAVRONA_BINARY) + " prefs --data-dir data get TutorialDone | grep -q 'bool true'"), 0);

    // The next start goes to the menu by itself.
    ASSERT_EQ(Run("", "--run 2 --report again.json"), 0) << Log();
    EXPECT_EQ(Report("again.json")["scene"], "MainMenu01");
}

}  // namespace
