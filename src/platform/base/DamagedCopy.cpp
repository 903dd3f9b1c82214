/*
 * Keeps the bytes of a file under a new name beside it, either by duplicating it together with its
 * write-ahead log or by renaming it. Both routes take their target from the same name search, and
 * both log a failure and return an empty string. Copying leaves the source in place, so a caller
 * may delete it only after a non-empty return.
 */
#include "platform/base/DamagedCopy.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace kav {

namespace fs = std::filesystem;

namespace {

// The original is deleted right after it is copied, so the copy must be on
// the disk first.
bool SyncToDisk(const std::string& path) {
    // A read-only descriptor is enough for fsync, and it lets the same helper sync a folder.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

std::string DamagedCopy::FreeName(const std::string& path) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    std::string base = path + ".damaged-" + std::to_string(seconds);
    std::string name = base;
    std::error_code ec;
    // A name is taken when it or its "-wal" companion exists, so an old log is never paired with a
    // new copy. A second call within second 1700000000 gets ".damaged-1700000000.1".
    for (int n = 1; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "." + std::to_string(n);
    return name;
}

std::string DamagedCopy::Copy(const std::string& path) {
    std::string copy = FreeName(path);
    std::error_code ec;
    fs::copy_file(path, copy, fs::copy_options::none, ec);
    // A log that is not a regular file is not copied (that would open it);
    // the caller moves it aside.
    if (!ec && RegularFile::LookAt(path + "-wal").kind == RegularFile::Kind::Regular)
        fs::copy_file(path + "-wal", copy + "-wal", fs::copy_options::none, ec);
    bool hasWal = fs::exists(copy + "-wal");
    if (!ec && (!SyncToDisk(copy) || (hasWal && !SyncToDisk(copy + "-wal"))))
        ec = std::error_code(errno, std::generic_category());
    // A failure in either file removes both, so no partial copy stays behind.
    if (ec) {
        Log::Error("Cannot keep a copy of {} as {}: {}; the file is left as it is", path, copy, ec.message());
        std::error_code ignored;
        fs::remove(copy, ignored);
        fs::remove(copy + "-wal", ignored);
        return {};
    }
    SyncToDisk(fs::path(copy).parent_path().string());
    return copy;
}

std::string DamagedCopy::MoveAside(const std::string& path) {
    std::string aside = FreeName(path);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Cannot move {} aside to {}: {}", path, aside, ec.message());
        return {};
    }
    return aside;
}

}  // namespace kav
