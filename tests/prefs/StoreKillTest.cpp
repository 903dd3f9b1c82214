// A saving game killed at any moment: 300 SIGKILLs at random moments of
// processes that open the stores, write and save in a loop, now and then
// close and reopen them, and (every tenth) start in an empty folder, so kills
// land in the middle of a key write, a database's creation, a commit to the
// log, a checkpoint and a recovery. After every kill each store passes
// PRAGMA integrity_check, opens without being kept aside as damaged, and holds
// at least the last value whose save was acknowledged; the key never changes.

#include "platform/prefs/Prefs.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <chrono>
#include <random>
#include <thread>

using namespace kav;
using namespace kav::test;

namespace {

constexpr int KILLS = 300;
constexpr int FRESH_FOLDER_EVERY = 10;
// Long enough for a child to open the stores and save a dozen times; a kill
// anywhere in that span is a kill of a saving game.
constexpr int MAX_KILL_DELAY_US = 40000;
// How long a kill may wait for the child's first save (a machine under load).
constexpr int FIRST_SAVE_WAIT_MS = 10000;

// In the child: saves ever larger counters until killed, telling the parent
// each value once its save has returned. A large text that changes every
// time makes the log grow and checkpoint.
[[noreturn]] void SaveUntilKilled(const std::string& dir, int ackFd) {
    Prefs::Open(dir);
    std::int32_t next = Prefs::Encrypted().GetInt("Gold", 0) + 1;
    for (int save = 1;; ++save, ++next) {
        Prefs::Encrypted().SetInt("Gold", next);
        Prefs::Encrypted().SetString("FacebookInfo", std::string(20000, static_cast<char>('a' + next % 26)));
        Prefs::Plain().SetInt("GameOverCount", next);
        if (!Prefs::SaveAll()) ::_exit(3);
        if (::write(ackFd, &next, sizeof next) != sizeof next) ::_exit(4);
        if (save % 5 == 0) Prefs::Open(dir);  // saves, closes (a checkpoint) and opens again
    }
}

// The last acknowledged value the child sent before it died.
std::int32_t LastAck(int fd, std::int32_t previous) {
    std::int32_t value = 0;
    while (::read(fd, &value, sizeof value) == sizeof value) previous = value;
    return previous;
}

}  // namespace

TEST(StoreKill, NoKillDamagesAStoreOrLosesAnAcknowledgedSave) {
    TempDir root;
    std::mt19937 random(13);
    std::uniform_int_distribution<int> delay(0, MAX_KILL_DELAY_US);
    std::string dir;
    std::string key;
    std::int32_t acked = 0;
    int killedWhileSaving = 0;
    for (int kill = 0; kill < KILLS; ++kill) {
        if (kill % FRESH_FOLDER_EVERY == 0) {
            dir = root.File("run" + std::to_string(kill));
            fs::create_directory(dir);
            key.clear();
            acked = 0;
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(stdout);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            SaveUntilKilled(dir, fds[1]);
        }
        ::close(fds[1]);
        // Three kills in four wait for the child's first acknowledged save, so
        // that a loaded machine (a slow start) still kills a saving game; the
        // fourth may land anywhere, the stores' opening and creation included.
        if (kill % 4 != 0) {
            pollfd firstAck{fds[0], POLLIN, 0};
            ::poll(&firstAck, 1, FIRST_SAVE_WAIT_MS);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the child ended on its own (status " << status << ")";
        const std::int32_t before = acked;
        acked = LastAck(fds[0], acked);
        ::close(fds[0]);
        killedWhileSaving += acked > before;

        SCOPED_TRACE(::testing::Message() << "kill " << kill << ", last acknowledged " << acked);
        for (const char* file : {"prefs.db", "plain.db"}) {
            const std::string path = (fs::path(dir) / file).string();
            if (fs::exists(path)) {
                EXPECT_EQ(IntegrityOf(path), "ok") << file;
            }
        }
        {
            LogCapture log;
            EncryptedStore encrypted;
            EXPECT_TRUE(encrypted.Open(dir)) << log.Text();
            PlainStore plain;
            EXPECT_TRUE(plain.Open(dir)) << log.Text();
            EXPECT_TRUE(log.Problems().empty()) << log.Text();
            EXPECT_GE(encrypted.GetInt("Gold", 0), acked);
            EXPECT_GE(plain.GetInt("GameOverCount", 0), acked);
            EXPECT_EQ(encrypted.UnreadableCount(), 0);
        }
        // The key is made once per folder and never replaced.
        if (acked > 0 && key.empty()) key = ReadBytes((fs::path(dir) / "prefs.key").string());
        if (!key.empty()) {
            EXPECT_EQ(ReadBytes((fs::path(dir) / "prefs.key").string()), key);
        }
        if (HasFailure()) break;
    }
    // Most kills must come after at least one save, or the test says little.
    EXPECT_GT(killedWhileSaving, KILLS / 2);
}
