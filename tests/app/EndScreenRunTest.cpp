// The end-of-match screen in the real game binary, driven by a script the way
// a player would: a won match is paid, then `tap @NextFightButton` opens the
// versus screen, which starts the next match, and the report's wallet has
// grown by the match's total.
//
// The same seed and script give the same run, so a first run finds the moment
// the button can be tapped and a second run taps it then.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "menus/VersusMainHandler.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* CLOSE_DAILY = "1.5 tap @DailyBonusCloseButton\n";
constexpr double STEP = 0.5, FIRST = 10, LAST = 70;

class EndScreenRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-endscreen-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static int Shell(const std::string& command) {
        const int status = std::system((command + " >/dev/null 2>&1").c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A fresh folder for one run, its player at level 2 (the next-fight button shows from there).
    fs::path Folder(const std::string& name) const {
        const fs::path f = dir / name;
        fs::create_directories(f);
        EXPECT_EQ(Shell(std::string(KAVRONA_BINARY) + " prefs --data-dir " + (f / "data").string() + " set Level int 2"), 0);
        return f;
    }
    // A won match: the automatic expert plays the strongest eagle against the weakest chicken.
    static int Run(const fs::path& folder, const std::string& script, double until, const std::string& reportAt) {
        std::ofstream(folder / "taps.txt") << script;
        char run[32];
        std::snprintf(run, sizeof run, "%.2f", until);
        return Shell("cd " + folder.string() + " && " + KAVRONA_BINARY +
                     " --headless --scene GameScene01 --seed 4 --autoplay 1 --player Eagle:3 --opponent Chicken:0"
                     " --data-dir data --input taps.txt --log-file run.log --report end.json --run " + run +
                     (reportAt.empty() ? "" : " --report-at " + reportAt));
    }
    static nlohmann::json Read(const fs::path& file) {
        std::ifstream in(file);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    static nlohmann::json ReportAt(const fs::path& folder, double t) {
        char name[32];
        std::snprintf(name, sizeof name, "end-%.2f.json", t);
        return Read(folder / name);
    }
    static const nlohmann::json* Widget(const nlohmann::json& report, const std::string& name) {
        if (!report.is_object() || !report.contains("ui")) return nullptr;
        for (const nlohmann::json& w : report["ui"]["widgets"])
            if (w["name"] == name) return &w;
        return nullptr;
    }
    static std::string Text(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gold the objectives paid after the match was decided (their completion is logged).
    static int ObjectiveGoldAfterTheMatch(const std::string& log) {
        const std::size_t over = log.find("Match over: the player won");
        if (over == std::string::npos) return 0;
        // "Objective done: <kind> in slot <n> (<reward> gold); level …"
        int gold = 0;
        for (std::size_t at = log.find("Objective done: ", over); at != std::string::npos;
             at = log.find("Objective done: ", at + 1)) {
            const std::size_t open = log.find(" (", at), unit = log.find(" gold)", at), end = log.find('\n', at);
            if (open < unit && unit < end) gold += std::stoi(log.substr(open + 2, unit - open - 2));
        }
        return gold;
    }

    fs::path dir;
};

TEST_F(EndScreenRun, AWonMatchThenTapNextFightGrowsTheWalletByTheMatchsTotalAndStartsTheNextMatch) {
    // First run: when does the panel come up, and when can the button be tapped?
    const fs::path look = Folder("look");
    std::string moments;
    for (double t = FIRST; t <= LAST + 1e-9; t += STEP) {
        char m[16];
        std::snprintf(m, sizeof m, "%s%.2f", moments.empty() ? "" : ",", t);
        moments += m;
    }
    ASSERT_EQ(Run(look, CLOSE_DAILY, LAST + 1, moments), 0) << Text(look / "run.log");
    std::optional<int> goldBefore;
    std::optional<double> tappable;
    std::string total;
    for (double t = FIRST; t <= LAST + 1e-9 && !tappable; t += STEP) {
        const nlohmann::json r = ReportAt(look, t);
        ASSERT_TRUE(r.is_object()) << "no report at " << t;
        if (!Widget(r, "EndGameBoard")) {
            goldBefore = r["wallet"]["gold"].get<int>();
            continue;
        }
        const nlohmann::json* next = Widget(r, "NextFightButton");
        if (next && (*next)["enabled"].get<bool>()) {
            tappable = t;
            total = (*Widget(r, "TotalLabel"))["text"].get<std::string>();
            EXPECT_EQ(r["matchesPlayed"].size(), 1u);
            EXPECT_EQ(r["matchesPlayed"][0]["winner"], "player");
        }
    }
    ASSERT_TRUE(goldBefore && tappable) << "the end screen's buttons never appeared";
    const int paid = std::stoi(total);
    EXPECT_GE(paid, 600);  // a won match pays at least its win row

    // Second run, the same up to then: tap the button.
    const fs::path play = Folder("play");
    char tap[64];
    std::snprintf(tap, sizeof tap, "%.2f tap @NextFightButton\n", *tappable + 0.05);
    // The versus screen rolls the opponent and switches to the arena 8.4 s on.
    const double end = *tappable + 12;
    ASSERT_EQ(Run(play, std::string(CLOSE_DAILY) + tap, end, ""), 0) << Text(play / "run.log");
    const std::string log = Text(play / "run.log");
    const nlohmann::json after = Read(play / "end.json");
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["wallet"]["gold"].get<int>(), *goldBefore + paid + ObjectiveGoldAfterTheMatch(log)) << log;
    EXPECT_NE(log.find("Next fight: the versus screen picks the next opponent"), std::string::npos);
    EXPECT_NE(log.find("Loading Game Level"), std::string::npos);
    // The next match is on: one match behind, the new one in its first round.
    EXPECT_EQ(after["matchesPlayed"].size(), 1u);
    EXPECT_EQ(after["match"]["round"], 1);
    EXPECT_FALSE(after["match"]["matchOver"].get<bool>());
    EXPECT_EQ(Widget(after, "EndGameBoard"), nullptr);
}

}  // namespace
