// `make play`'s script: a local kavrona-server for the game, stopped when the
// game exits.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(PlayOnline, TheGamePlaysAgainstItsOwnServerWhichStopsWithIt) {
    const fs::path dir = fs::temp_directory_path() / ("kavrona-play-online-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "bin");
    // The script takes a folder holding both binaries.
    fs::create_symlink(KAVRONA_BINARY, dir / "bin" / "kavrona");
    fs::create_symlink(KAVRONA_SERVER_BINARY, dir / "bin" / "kavrona-server");
    const std::string script = fs::path(KAVRONA_ASSETS_DIR).parent_path() / "scripts" / "play-online.sh";
    const std::string command = "cd " + dir.string() + " && timeout 120 " + script + " bin --headless --run 8 " +
                                "--data-dir data --log-file game.log >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << Read(dir / "err.txt");

    // The server kept its data in the player's folder and stopped cleanly.
    EXPECT_TRUE(fs::exists(dir / "data" / "server" / "kavrona-server.db"));
    const std::string serverLog = Read(dir / "data" / "server" / "server.log");
    EXPECT_NE(serverLog.find("/auth/device"), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find("/stress/getRandomUsers.php"), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find("Stopped"), std::string::npos) << serverLog;
    // The game played online: signed in, and its pool asked for players.
    const std::string gameLog = Read(dir / "game.log");
    EXPECT_NE(gameLog.find("Playing online against \"http://127.0.0.1:"), std::string::npos) << gameLog;
    EXPECT_EQ(gameLog.find("Device authentication failed"), std::string::npos) << gameLog;
    fs::remove_all(dir);
}

}  // namespace
