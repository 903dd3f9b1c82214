/*
 * Writes files by replacing them whole through a temporary sibling, or hands out a checked
 * descriptor for appending. Replacement runs in a fixed order: check the target, create the
 * temporary, write, sync, rename, sync the folder. A failure before the rename completes leaves
 * the old file as it was and removes the temporary.
 */
#include "platform/base/SafeWrite.h"

#include "platform/base/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kav {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

// Makes the rename itself durable. Failures are ignored because the new file is already in place;
// a bare file name has an empty parent, hence ".".
void SyncFolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The temporary name is the game's own, so whatever else sits there (a
// leftover of a crash, or a link someone planted) is taken away: unlink()
// removes a link itself, never what it points to.
int CreateTemporary(const std::string& temp, unsigned mode) {
    // The first attempt may find and remove a leftover, and the second then creates the file. A
    // name taken again by then ends the loop, so another process recreating it cannot keep this
    // one busy.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
        if (fd >= 0) return fd;
        if (errno != EEXIST || attempt > 0) break;
        struct stat st {};
        if (::lstat(temp.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            // unlink() is not meant for folders, and errno is set so that the caller's log line
            // gives this reason.
            errno = EISDIR;
            break;
        }
        if (!S_ISREG(st.st_mode))
            Log::Warn("{} was {}; removed it without following it", temp, KindOf(st.st_mode));
        if (::unlink(temp.c_str()) != 0) break;
    }
    return -1;
}

}  // namespace

std::string SafeWrite::WriteErrorText(int error) {
    if (error == EFBIG) return std::string(std::strerror(error)) + ": the file-size limit (ulimit -f) was reached";
    return std::strerror(error);
}

bool SafeWrite::WriteAll(int fd, std::string_view bytes, std::string& problem) {
    // Each pass drops what was accepted: if 4 of 10 bytes are written, the view holds the last 6.
    // Empty input succeeds without a write.
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = n < 0 ? WriteErrorText(errno) : "nothing could be written";
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SafeWrite::WholeFile(const std::string& path, std::string_view bytes, unsigned mode) {
    struct stat st {};
    // lstat() sees a link itself, not its target. A failing lstat() is let through, since a
    // missing file is normal on the first write.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Warn("Not writing {}: it is {}, not a file of the game's", path, KindOf(st.st_mode));
        return false;
    }
    // The same folder means the same file system, which rename() needs to swap the file in one
    // step. The name is fixed, so two writers of one path would collide here.
    const std::string temp = path + ".tmp";
    int fd = CreateTemporary(temp, mode);
    if (fd < 0) {
        Log::Warn("Cannot write {}: cannot create {}: {}", path, temp, std::strerror(errno));
        return false;
    }
    std::string problem;
    bool ok = WriteAll(fd, bytes, problem);
    // Synced before the rename; otherwise a crash could leave the final name on content that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        problem = WriteErrorText(errno);
    }
    ::close(fd);
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        problem = std::string("cannot replace it: ") + std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Warn("Cannot write {}: {}", path, problem);
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int SafeWrite::OpenAppend(const std::string& path, unsigned mode) {
    // O_NONBLOCK: a FIFO in the file's place must not hold the game until
    // someone reads it; it is refused below.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                    static_cast<mode_t>(mode));
    if (fd < 0) {
        // With O_NOFOLLOW, open() reports a link in the last path component as ELOOP.
        if (errno == ELOOP)
            Log::Warn("Not writing {}: it is a symbolic link, not a file of the game's", path);
        else
            Log::Warn("Cannot open {} for appending: {}", path, std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Log::Warn("Not writing {}: it is {}, not a file of the game's", path, KindOf(st.st_mode));
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    // Blocking writes are restored now that the file is known to be regular; starting from the
    // current flags keeps O_APPEND.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

}  // namespace kav
