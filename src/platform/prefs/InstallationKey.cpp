/*
 * Loads and creates a small fixed-size key file with plain POSIX calls. Read examines the path,
 * opens it, then checks the opened file again, and sorts problems by whether the key is gone or
 * merely out of reach. Write builds the file under a temporary name, syncs it and links it to its
 * final name, so that name appears only once the content is complete.
 */
#include "platform/prefs/InstallationKey.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kav {

namespace {

std::string ErrnoText() { return std::strerror(errno); }

// write() may take fewer bytes than asked: if 20 of 32 go out, data moves on by 20 and the loop
// writes the other 12. A result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// The result starts as Missing, so the plain returns of it below report that there is no key file.
InstallationKey::ReadResult InstallationKey::Read(const std::string& path, bool narrowToOwner) {
    ReadResult result;
    auto unavailable = [&](std::string problem) {
        result.status = Status::Unavailable;
        result.problem = std::move(problem);
        return result;
    };
    auto damaged = [&](std::string problem) {
        result.status = Status::Damaged;
        result.problem = std::move(problem);
        return result;
    };
    // A FIFO or a device is refused before it is opened.
    RegularFile::Look look = RegularFile::LookAt(path);
    if (look.kind == RegularFile::Kind::Other) return damaged(look.problem);
    if (look.kind == RegularFile::Kind::Unavailable) return unavailable(look.problem);
    if (look.kind == RegularFile::Kind::Missing) {
        // A link to nothing may point at a disk that is not mounted now.
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0) return unavailable("a symbolic link to nothing");
        return result;
    }
    // O_NONBLOCK keeps the open from hanging if the path became a FIFO after the look above.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A file that vanished since the look counts as Missing, not as an error.
    if (fd < 0) return errno == ENOENT ? result : unavailable(ErrnoText());
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return unavailable(ErrnoText());
    }
    // Checks the descriptor rather than the path, so it holds for the file that is read. The size
    // must match exactly: 31 or 33 bytes are both refused.
    if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(result.key.size())) {
        ::close(fd);
        return damaged(fmt::format("not a {}-byte key file", result.key.size()));
    }
    std::size_t got = 0;
    while (got < result.key.size()) {
        ssize_t n = ::read(fd, result.key.data() + got, result.key.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Taken before close(), which may change errno.
            std::string problem = ErrnoText();
            ::close(fd);
            return unavailable(problem);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // The size was right a moment ago, so a short read means the file is changing. Unavailable
    // keeps the caller from replacing it.
    if (got != result.key.size()) {
        ::close(fd);
        return unavailable("it shrank while it was read");
    }
    // 077 covers the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0. The key
    // counts as loaded whether or not the narrowing works.
    if (narrowToOwner && (st.st_mode & 077) != 0) {
        Log::Warn("Key file {} was readable by others; narrowing it to the owner", path);
        ::fchmod(fd, 0600);
    }
    ::close(fd);
    result.status = Status::Loaded;
    return result;
}

bool InstallationKey::Write(const std::string& path, const PrefCipher::Key& key, std::string& problem) {
    std::string temp = path + ".new";
    ::unlink(temp.c_str());  // a leftover of a crash between create and rename
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem = "cannot create " + temp + ": " + ErrnoText();
        return false;
    }
    // The sync comes before link(), or a crash could leave the final name on unwritten data.
    bool ok = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
    if (!ok) problem = "cannot write " + temp + ": " + ErrnoText();
    ::close(fd);
    // link() fails when the target exists, so a key another process wrote in
    // the meantime is never replaced.
    if (ok && ::link(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        problem = "cannot create " + path + ": " + ErrnoText();
    }
    ::unlink(temp.c_str());
    if (!ok) return false;
    std::string dir = std::filesystem::path(path).parent_path().string();
    // Syncing the folder makes the new name itself durable. A bare file name has no parent path,
    // hence ".". Failure here is ignored because the key is already in place.
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace kav
