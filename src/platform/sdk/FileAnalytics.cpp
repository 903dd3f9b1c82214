#include "platform/sdk/FileAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/base/Log.h"

namespace kav {

namespace {

/// Why `path` could not be opened, `error` being the open's errno.
std::string Reason(const std::string& path, int error) {
    struct stat info {};
    const bool seen = ::lstat(path.c_str(), &info) == 0;
    if (error == ELOOP || (seen && S_ISLNK(info.st_mode))) return "it is a symbolic link";
    if (seen && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) return "it is not a plain file";
    return std::strerror(error);
}

}  // namespace

FileAnalytics::~FileAnalytics() { Close(); }

bool FileAnalytics::Open(const std::string& dataFolder) {
    Close();
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / FOLDER;
    path_ = (folder / FILE_NAME).string();
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Error("Cannot make the analytics folder {}: {}; analytics events are dropped", folder.string(),
                   std::strerror(errno));
        return false;
    }
    // The folder is opened first, without following a link, and the file
    // inside it: a link put in place of either cannot send the events
    // somewhere else.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        Log::Error("Cannot use the analytics folder {}: {}; analytics events are dropped", folder.string(),
                   Reason(folder.string(), errno));
        return false;
    }
    // O_NONBLOCK: a pipe put in the file's place must not hang the game here.
    const int fd = ::openat(dir, FILE_NAME, O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        Log::Error("Cannot open the analytics file {}: {}; analytics events are dropped", path_, Reason(path_, openError));
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Log::Error("Cannot open the analytics file {}: it is not a plain file; analytics events are dropped", path_);
        return false;
    }
    fd_ = fd;
    writeFailureLogged_ = false;
    return true;
}

void FileAnalytics::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void FileAnalytics::Record(const AnalyticsEvent& event) {
    if (fd_ < 0) {
        ++dropped_;
        return;
    }
    const std::string line = event.ToJsonLine() + "\n";
    // One write per line: with O_APPEND the line lands whole at the end even
    // if another process appends too. A short write (full disk) is finished
    // off, so a line is never left cut in the middle when space remains.
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ++dropped_;
            if (!writeFailureLogged_) {
                Log::Error("Cannot write to the analytics file {}: {}; the event \"{}\" is dropped", path_,
                           n < 0 ? std::strerror(errno) : "nothing was written", event.name);
                writeFailureLogged_ = true;
            }
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace kav
