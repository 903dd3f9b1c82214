#pragma once
// Shared helpers of the store tests: temporary save folders, reading and
// damaging the files, capturing the log, and running a scenario in a child
// process (to kill it, or to drop root so file permissions apply).

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/InstallationKey.h"
#include "platform/prefs/PrefCipher.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kav::test {

namespace fs = std::filesystem;

/// The uid and gid scenarios run as when the tests run as root.
constexpr uid_t UNPRIVILEGED_ID = 65534;

/// A fresh folder under the system's temporary folder, removed with its
/// content at the end of the test. When the tests run as root it belongs to
/// UNPRIVILEGED_ID, so a child that drops root can still use it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "kavrona-prefs-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) std::abort();
        path_ = buffer.data();
        if (::geteuid() == 0 && ::chown(path_.c_str(), UNPRIVILEGED_ID, UNPRIVILEGED_ID) != 0) std::abort();
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }

    /// Files whose name starts with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(path_))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path().string());
        return found;
    }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Sets one byte of a file (a header field of a database).
inline void SetByte(const std::string& path, std::size_t offset, unsigned char value) {
    std::string bytes = ReadBytes(path);
    ASSERT_LT(offset, bytes.size());
    bytes[offset] = static_cast<char>(value);
    WriteBytes(path, bytes);
}

/// Runs SQL on a database file of any content, as another program would.
inline void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// What PRAGMA integrity_check says of a database file ("ok" when sound).
inline std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            result.clear();
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (result.empty()) result = sqlite3_errmsg(db);
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

inline void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

/// Everything in a folder, recursively: each entry's kind, mode and content
/// (a link's target), to show that something changed nothing there.
inline void AddToSnapshot(const fs::path& root, const fs::path& dir, std::map<std::string, std::string>& seen) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto status = fs::symlink_status(entry.path());
        std::string what = std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<int>(status.permissions())) + " ";
        if (fs::is_symlink(status)) what += fs::read_symlink(entry.path()).string();
        else if (fs::is_regular_file(status)) what += ReadBytes(entry.path().string());
        seen[entry.path().lexically_relative(root).string()] = what;
        if (fs::is_directory(status)) AddToSnapshot(root, entry.path(), seen);
    }
}

inline std::map<std::string, std::string> FolderSnapshot(const std::string& dir) {
    std::map<std::string, std::string> seen;
    AddToSnapshot(dir, dir, seen);
    return seen;
}

/// The row id under which the encrypted store in `dir` keeps `name`.
inline std::vector<std::uint8_t> StoredIdOf(const std::string& dir, const std::string& name) {
    auto key = InstallationKey::Read((fs::path(dir) / EncryptedStore::KEY_FILE).string());
    EXPECT_EQ(key.status, InstallationKey::Status::Loaded);
    PrefCipher cipher(key.key);
    auto id = cipher.HashName(name);
    return {id.begin(), id.end()};
}

/// Direct access to a store's SQLite file, for damaging it on purpose.
class RawDatabase {
public:
    explicit RawDatabase(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~RawDatabase() { sqlite3_close(db_); }

    std::vector<std::uint8_t> Box(const std::vector<std::uint8_t>& id) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT box FROM sealed WHERE id = ?1", -1, &stmt, nullptr);
        sqlite3_bind_blob(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        std::vector<std::uint8_t> box;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, 0));
            box.assign(data, data + sqlite3_column_bytes(stmt, 0));
        }
        sqlite3_finalize(stmt);
        EXPECT_FALSE(box.empty()) << "no stored row for that id";
        return box;
    }
    void SetBox(const std::vector<std::uint8_t>& id, const std::vector<std::uint8_t>& box) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "UPDATE sealed SET box = ?2 WHERE id = ?1", -1, &stmt, nullptr);
        sqlite3_bind_blob(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(stmt, 2, box.data(), static_cast<int>(box.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        EXPECT_EQ(sqlite3_changes(db_), 1);
        sqlite3_finalize(stmt);
    }

private:
    sqlite3* db_ = nullptr;
};

/// Sends the log to a string for the life of the object.
class LogCapture {
public:
    LogCapture() : previous_(spdlog::default_logger()) {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_st>(stream_);
        sink->set_pattern("%l|%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines logged as warnings or errors.
    std::vector<std::string> Problems() const {
        std::vector<std::string> lines;
        std::istringstream in(stream_.str());
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("warning|") || line.starts_with("error|")) lines.push_back(line);
        return lines;
    }
    std::string Text() const { return stream_.str(); }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

/// Runs `body` in a forked child, whose failed expectations make it exit
/// non-zero; returns that exit status.
template <typename Body>
int RunInChild(Body body) {
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        body();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

/// RunInChild, with the child killed by SIGALRM after `seconds` (a wait that
/// would never end fails the test instead of hanging it).
template <typename Body>
int RunInChildWithin(unsigned seconds, Body body) {
    return RunInChild([&] {
        ::alarm(seconds);
        body();
    });
}

/// Runs `body` in a forked child and kills the child with SIGKILL the moment
/// `body` returns (the child reports through a pipe, then waits). true when
/// the child reported and died of the kill.
template <typename Body>
bool RunThenKill(Body body) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    std::fflush(stdout);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body();
        char done = 'k';
        if (::write(fds[1], &done, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    ssize_t got = ::read(fds[0], &done, 1);
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return got == 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

/// In a child: gives up root so that file permissions apply. false when the
/// switch failed.
inline bool DropRoot() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(UNPRIVILEGED_ID) == 0 && ::setuid(UNPRIVILEGED_ID) == 0;
}

}  // namespace kav::test
