// The command line as a new user meets it: every bad value stops the program
// with status 2 and a line that names the problem, never the parser's own
// codes and never a run that quietly does something else.

#include <gtest/gtest.h>

#include <sys/stat.h>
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

// What one finished run leaves to judge: its exit status and all of its error output. A status of
// -1 stands for a shell that did not exit normally, so it can match neither the 0 nor the 2 the
// tests expect.
struct Outcome {
    int status = -1;
    std::string err;
};

// Gives each test a fresh folder and runs the real binary inside it, so relative names in the
// arguments, such as `data` or `s.txt`, resolve there. The process id keeps test programs running
// side by side apart.
class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kavrona-cli-" + std::to_string(::getpid()));
        // A test program killed before TearDown leaves its folder behind, and a later one may get
        // the same process id.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // A real directory, so that `--input folder` fails for being a directory and not for being
        // absent.
        fs::create_directories(dir / "folder");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Both strings reach the shell unquoted. `env` stands right before the binary, so it can be
    // variable assignments (`HOME=...`) or a wrapping command (`timeout 20`), and `""` inside
    // `args` arrives as an empty argument.
    Outcome Run(const std::string& args, const std::string& env = "") {
        const std::string command = "cd " + dir.string() + " && " + env + " " + KAVRONA_BINARY + " " + args +
                                    " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        o.err = s.str();
        return o;
    }

    fs::path dir;
};

TEST_F(CommandLine, EveryBadValueStopsWithStatusTwoAndSaysWhatIsWrong) {
    struct Case {
        const char* args;
        const char* says;
    };
    const std::string run = "--headless --data-dir data ";
    for (Case c : {
             Case{"--run -5", "--run"},
             Case{"--run nan", "not a finite number"},
             Case{"--run inf", "not a finite number"},
             Case{"--fps abc", "\"abc\" is not a whole number"},
             Case{"--fps 0", "--fps"},
             Case{"--difficulty nan", "not a finite number"},
             Case{"--difficulty 1.5", "not from 0 to 1.25"},
             Case{"--autoplay nan", "not a finite number"},
             Case{"--input folder", "--input"},
             Case{"--input missing.txt", "--input"},
             Case{"--run 5 --screenshot s.png --at 3,7", "7 is after the end of the run"},
             Case{"--run 5 --report-at 6", "6 is after the end of the run"},
             Case{"--language de", "--language must be en or tr"},
             Case{"--backend ftp://example.org", "must be an http:// or https:// address"},
             Case{"--backend http://", "must be an http:// or https:// address"},
             Case{"--backend \"http://h/x y\"", "must be an http:// or https:// address"},
             Case{"--no-such-option", "no-such-option"},
         }) {
        SCOPED_TRACE(c.args);
        // `--fps 0` runs as `--headless --data-dir data --fps 0 --run 1`; the one-second limit
        // ends the run soon if the bad value is accepted. For a case with its own `--run` this
        // first outcome is thrown away.
        Outcome o = Run(run + c.args + " --run 1");
        // --run given twice is itself refused; cases that set --run give it first.
        if (std::string(c.args).find("--run") != std::string::npos) o = Run(run + c.args);
        EXPECT_EQ(o.status, 2);
        // Status 2 alone could come from some other complaint, so the text must match too: with
        // `--run 5` and `--at 3,7`, it has to name 7, the moment past the end.
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST_F(CommandLine, AFifoAsTheInputScriptIsRefusedNotWaitedOn) {
    // Opening a FIFO for reading blocks until something opens it for writing, and nothing here
    // does. `timeout` then reports 124, which fails the check for 2.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // (Under `timeout`: a game that waited for a writer would be killed, not pass.)
    Outcome o = Run("--headless --data-dir data --run 1 --input pipe", "timeout 20");
    EXPECT_EQ(o.status, 2) << o.err;
}

TEST_F(CommandLine, ToolsAndTheSimulationRefuseBadValuesToo) {
    struct Case {
        const char* args;
        const char* says;
    };
    // These are whole command lines, since the tools take their own options and not the headless
    // prefix used above.
    for (Case c : {
             Case{"--headless --data-dir \"\" --run 1", "--data-dir"},
             Case{"prefs list --data-dir \"\"", "--data-dir"},
             Case{"catalogue --data-dir \"\"", "--data-dir"},
             Case{"sim --matches 1 --skill nan", "not a finite number"},
             Case{"sim --matches 1 --difficulty inf", "not a finite number"},
             Case{"sim --matches 1 --arena Sandbox", "Sandbox"},
             Case{"sim --matches 0", "--matches"},
             Case{"sim --matches 1 --fps abc", "\"abc\" is not a whole number"},
             Case{"opponents --backend file:///etc/passwd", "must be an http:// or https:// address"},
             Case{"opponents --data-dir \"\"", "--data-dir"},
         }) {
        SCOPED_TRACE(c.args);
        Outcome o = Run(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
    }
}

TEST_F(CommandLine, HelpIsASuccessAndPrefsWithoutAVerbLists) {
    EXPECT_EQ(Run("--help").status, 0);
    EXPECT_EQ(Run("sim --help").status, 0);
    // A fresh folder: nothing to list, and looking creates nothing.
    Outcome o = Run("prefs --data-dir data");
    EXPECT_EQ(o.status, 0) << o.err;
    // Holds only because `Run` redirects into the folder above `data`.
    EXPECT_TRUE(fs::is_empty(dir / "data"));
}

TEST_F(CommandLine, AScriptLineWithNanOrInfinityIsABadLineAndIsLoggedShortAndEscaped) {
    for (const char* line : {"nan tap 0.5 0.5", "1.0 stick nan", "inf key space", "1.0 tap 0.5 inf"}) {
        SCOPED_TRACE(line);
        // The temporary stream closes at the end of this statement, so the line is on disk before
        // the game reads it.
        std::ofstream(dir / "s.txt") << line << "\n";
        EXPECT_EQ(Run("--headless --data-dir data --run 2 --input s.txt").status, 2);
    }
    // A long line of binary bytes: the log shows 200 bytes of it, escaped.
    std::string junk(100000, 'x');
    // Both bytes lie well within the first 200, so they must show up in the shortened line.
    junk[3] = '\x01';
    junk[4] = '\xff';
    std::ofstream(dir / "s.txt", std::ios::binary) << "1.0 " << junk << "\n";
    Outcome o = Run("--headless --data-dir data --run 2 --input s.txt");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("\\x01\\xff"), std::string::npos) << o.err.substr(0, 400);
    EXPECT_NE(o.err.find("more bytes)"), std::string::npos);
    // Even 200 bytes escaped to four characters each make only 800, while the unshortened line
    // would be 100000.
    EXPECT_LT(o.err.size(), 2000u);
}

TEST_F(CommandLine, TheReadmesTapExampleHurtsTheOpponentWhateverTheSeed) {
    std::ofstream(dir / "taps.txt") << "1.5 tap @DailyBonusCloseButton\n3.0 tap 0.9 0.5\n3.3 tap 0.72 0.15\n";
    for (int seed : {1, 7, 23, 42, 99}) {
        SCOPED_TRACE(seed);
        // A new folder for each seed, so nothing saved by the previous run carries over.
        const std::string folder = "fresh" + std::to_string(seed);
        Outcome o = Run("--headless --scene GameScene01 --run 6 --input taps.txt --data-dir " + folder +
                        " --report r.json --seed " + std::to_string(seed));
        ASSERT_EQ(o.status, 0) << o.err;
        std::ifstream in(dir / "r.json");
        // With exceptions off, a missing or broken report parses to a discarded value; `contains`
        // is then false and the next check stops the test.
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(report.contains("eggs"));
        EXPECT_LT(report["eggs"]["opponent"]["health"].get<double>(),
                  report["eggs"]["opponent"]["maxHealth"].get<double>());
    }
}

TEST_F(CommandLine, ARelativeXdgDataHomeIsIgnored) {
    // The per-user folder then comes from HOME, never from a folder relative
    // to wherever the game was started.
    fs::create_directories(dir / "home");
    // No `--data-dir` here, so the game must choose the folder itself. The assignments apply to
    // this one command and keep the tester's real home out of it.
    Outcome o = Run("prefs set Level int 3", "HOME=" + (dir / "home").string() + " XDG_DATA_HOME=relative");
    EXPECT_EQ(o.status, 0) << o.err;
    // `Run` changes into `dir` first, so a relative data home would have been created right here.
    EXPECT_FALSE(fs::exists(dir / "relative"));
    EXPECT_TRUE(fs::exists(dir / "home" / ".local" / "share"));
}

}  // namespace
