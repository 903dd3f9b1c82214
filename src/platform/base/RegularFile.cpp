/*
 * Examines, reads and copies files, refusing whatever is not a regular one. Reading and copying
 * share one opening step that checks the descriptor it got rather than the path, and the caller of
 * that step closes the descriptor. LookAt goes by path alone, so its answer may be out of date
 * when it is used. Reasons for failure come back as text in `problem`.
 */
#include "platform/base/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kav {

namespace {

std::string KindText(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Opens without blocking (a FIFO with no writer would wait forever) and
// checks what was opened, so a file swapped in after a look is caught too.
int OpenRegular(const std::string& path, struct stat& st, std::string& problem) {
    // O_NOCTTY keeps a terminal at this path from becoming the process's controlling terminal.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing file leaves `problem` untouched; the callers clear it first, so empty text
        // means missing.
        if (errno != ENOENT) problem = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = KindText(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    return fd;
}

// Allocates all of `bytes` up front, then loops because read() may deliver less than asked. For 11
// bytes requested from a 10-byte file, one read may give 10, the next gives 0, and the text
// shrinks to 10.
std::optional<std::string> ReadUpTo(int fd, std::uint64_t bytes, std::string& problem) {
    std::string content(static_cast<std::size_t>(bytes), '\0');
    std::size_t got = 0;
    while (got < content.size()) {
        ssize_t n = ::read(fd, content.data() + got, content.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return content;
}

}  // namespace

RegularFile::Look RegularFile::LookAt(const std::string& path) {
    Look look;
    struct stat st {};
    // stat() follows links, so a link whose target is gone counts as Missing.
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return look;
        look.kind = Kind::Unavailable;
        look.problem = std::strerror(errno);
        return look;
    }
    if (!S_ISREG(st.st_mode)) {
        look.kind = Kind::Other;
        look.problem = KindText(st.st_mode) + ", not a regular file";
        return look;
    }
    look.kind = Kind::Regular;
    look.size = static_cast<std::uint64_t>(st.st_size);
    return look;
}

std::optional<std::string> RegularFile::Read(const std::string& path, std::uint64_t maxBytes, std::string& problem) {
    problem.clear();
    struct stat st {};
    int fd = OpenRegular(path, st, problem);
    if (fd < 0) return std::nullopt;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    // Checked before the buffer is allocated, which bounds the memory used to maxBytes + 1.
    if (size > maxBytes) {
        problem = std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " expected";
        ::close(fd);
        return std::nullopt;
    }
    // One byte more than the size: a file that grew since fstat is caught.
    auto content = ReadUpTo(fd, size + 1, problem);
    ::close(fd);
    // With maxBytes 100, a 100-byte file is read with a request for 101, so a byte added since the
    // size check shows up here.
    if (content && content->size() > maxBytes) {
        problem = "grew past the " + std::to_string(maxBytes) + " bytes expected while it was read";
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> RegularFile::ReadStart(const std::string& path, std::uint64_t bytes, std::string& problem) {
    problem.clear();
    struct stat st {};
    int fd = OpenRegular(path, st, problem);
    if (fd < 0) return std::nullopt;
    // The file's size is not checked, since `bytes` alone limits what is read.
    auto content = ReadUpTo(fd, bytes, problem);
    ::close(fd);
    return content;
}

bool RegularFile::CopyTo(const std::string& path, const std::string& copy, std::string& problem) {
    problem.clear();
    struct stat st {};
    int in = OpenRegular(path, st, problem);
    if (in < 0) {
        if (problem.empty()) problem = "no such file";
        return false;
    }
    // O_EXCL makes this fail if the name exists, even as a dangling link. That path returns
    // without unlinking, so a file already there is kept.
    int out = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        problem = "cannot create " + copy + ": " + std::strerror(errno);
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = std::strerror(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        // write() may accept only part: if it takes 40000 of 65536 bytes, the next call starts at
        // offset 40000 with 25536 left.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                problem = "cannot write " + copy + ": " + (w < 0 ? std::strerror(errno) : "nothing written");
                ok = false;
                break;
            }
            done += w;
        }
        // The break above leaves only the inner loop; this one ends the copying.
        if (!ok) break;
    }
    // Some write errors surface only at the sync, so success is not reported before it.
    if (ok && ::fsync(out) != 0) {
        problem = "cannot write " + copy + ": " + std::strerror(errno);
        ok = false;
    }
    ::close(in);
    ::close(out);
    // Reached only after this call created the file, so the unlink removes its own partial copy.
    if (!ok) ::unlink(copy.c_str());
    return ok;
}

}  // namespace kav
