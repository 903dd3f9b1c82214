// `kavrona opponents` offline: the pool a game start builds with no backend.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(OpponentsTool, OfflineThePoolKeepsItsPlaceholdersAndSettlesAtOnce) {
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files.
    const fs::path dir = fs::temp_directory_path() / ("kavrona-opponents-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The `cd` makes the relative data folder and both redirected files land in the test's own
    // folder. A run still going after 60 s is killed by `timeout`, whose own status of 124 then
    // fails the zero check.
    const std::string command = std::string("cd ") + dir.string() + " && timeout 60 " + KAVRONA_BINARY +
                                " opponents --json --data-dir data >out.json 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir / "out.json");
    // With exceptions off, empty or broken output becomes a discarded value that the next line
    // reports as a plain failure.
    const nlohmann::json out = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(out.is_discarded());
    EXPECT_TRUE(out["backend"].is_null());
    EXPECT_TRUE(out["settled"].get<bool>());
    ASSERT_EQ(out["queue"].size(), 20u);
    for (const auto& p : out["queue"]) {
        EXPECT_TRUE(p["local"].get<bool>());
        EXPECT_EQ(p["userId"], "");
        EXPECT_GE(p["level"].get<int>(), 10);
        EXPECT_LT(p["level"].get<int>(), 20);  // a new player's: level 1
        EXPECT_TRUE(p["race"].is_string());
        EXPECT_TRUE(p["egg"].is_number_integer());
        EXPECT_GE(p["difficulty"].get<double>(), 0);
        EXPECT_LE(p["difficulty"].get<double>(), 0.5);
    }
    EXPECT_EQ(out["current"], out["queue"][0]);
    fs::remove_all(dir);
}

}  // namespace
