/*
 * Makes and controls a PostgreSQL cluster by running a shell script as a child process, and keeps
 * the folders and the address that later calls need. Start() comes first: it makes the temporary
 * folder that holds the script's error text and the folders of the primary and the standby.
 * CreateDatabase() then builds the standby's address from the one read at the start, and Stop()
 * takes everything down. Failures come back as the script's own words in `error`, except in
 * Stop(), which prints them and carries on.
 */
#include "server/FleetCluster.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef KAVRONA_SOURCE_DIR
#error "KAVRONA_SOURCE_DIR must name the source tree (for scripts/pg-cluster.sh)"
#endif

namespace kav::bench {

namespace {

// Empty when the file cannot be opened or has no first line; callers take that as "not there".
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

// Runs `args` (no shell) with stdout into `out` and stderr into the file
// `errorPath`; the exit status, -1 when it could not run.
int Run(const std::vector<std::string>& args, std::string& out, const std::string& errorPath) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) ::dup2(err, STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // execvp wants a null-terminated array of mutable pointers. They point into `args`, which
        // the child holds a copy of until the new program replaces it.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    // read() returns 0 only when no write end is left open, which is why the parent has closed its
    // own. The output is drained before the wait: a child facing a full pipe would otherwise never
    // exit.
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    // A signal is reported as a shell does: signal 9 gives 137. A program that could not be
    // executed gives 127.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The URL with its database (the path after host:port) replaced by `name`.
std::string WithDatabase(const std::string& url, const std::string& name) {
    const std::size_t hostStart = url.find("://");
    // Starts three characters on, past the slashes of "://", to find the one that ends host:port.
    const std::size_t slash = hostStart == std::string::npos ? std::string::npos : url.find('/', hostStart + 3);
    if (slash == std::string::npos) return "";
    // The query is kept: host:5432/first?a=b with the name "second" becomes host:5432/second?a=b.
    const std::size_t query = url.find('?', slash);
    return url.substr(0, slash + 1) + name + (query == std::string::npos ? "" : url.substr(query));
}

}  // namespace

std::string FleetCluster::WithoutPasswords(std::string text) {
    for (const char* scheme : {"postgresql://", "postgres://"}) {
        const std::size_t length = std::string_view(scheme).size();
        // Goes on right after the scheme, so an address left as it is cannot be found again and
        // the changed length of the text does no harm.
        for (std::size_t at = text.find(scheme); at != std::string::npos; at = text.find(scheme, at + length)) {
            // user:password@host: the password runs from the first ':' to
            // the last '@' before the address ends.
            const std::size_t userStart = at + length;
            const std::size_t end = text.find_first_of(" \t\n\"'/", userStart);
            const std::size_t sign = text.rfind('@', end == std::string::npos ? text.size() : end);
            // In user:pw@host:5432 the first colon comes before the '@' and "pw" is replaced. In
            // user@host:5432 it comes after, so there is no password and the address stays.
            const std::size_t colon = text.find(':', userStart);
            if (sign == std::string::npos || sign < userStart || colon == std::string::npos || colon > sign) continue;
            text.replace(colon + 1, sign - colon - 1, "***");
        }
    }
    return text;
}

// Needs at least one argument, the script's command, and folder_ already set, as the error text
// goes there. The output is appended to `out`.
bool FleetCluster::Script(const std::vector<std::string>& args, std::string& out, std::string& error) const {
    std::vector<std::string> command = {"bash", KAVRONA_SOURCE_DIR "/scripts/pg-cluster.sh"};
    command.insert(command.end(), args.begin(), args.end());
    const std::string errorPath = folder_ + "/script-stderr.txt";
    const int status = Run(command, out, errorPath);
    if (status == 0) return true;
    std::ifstream in(errorPath);
    std::stringstream text;
    text << in.rdbuf();
    error = "pg-cluster.sh " + args.front() + " failed (status " + std::to_string(status) + "): " + Trimmed(text.str());
    return false;
}

bool FleetCluster::Start(bool replica, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-fleet-pg-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, hence the mutable string.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder for PostgreSQL";
        return false;
    }
    // Set only once the folder exists; Stop() takes an empty folder_ as nothing to do.
    folder_ = pattern;
    // The cluster may run as another user (postgres, when we are root): it
    // must reach its folders inside this one.
    ::chmod(folder_.c_str(), 0755);
    // Set before the script runs, so that Stop() also finds a primary whose start failed halfway.
    primaryDir_ = folder_ + "/primary";
    std::string out;
    if (!Script({"start", primaryDir_}, out, error)) return false;
    if (!replica) return true;
    const std::string replicaDir = folder_ + "/replica";
    if (!Script({"start-replica", primaryDir_, replicaDir}, out, error)) return false;
    // Set only after the script succeeded, because HasReplica() and Stop() go by it.
    replicaDir_ = replicaDir;
    replicaUrl_ = FirstLine(replicaDir_ + "/replica.url");
    if (replicaUrl_.empty()) {
        error = "the standby wrote no replica.url";
        return false;
    }
    return true;
}

FleetDatabase FleetCluster::CreateDatabase(const std::string& name, std::string& error) {
    std::string out;
    if (!Script({"createdb", primaryDir_, name}, out, error)) return {};
    FleetDatabase database;
    database.primary = Trimmed(out);
    // The address must stand at the very beginning of the output; anything printed before it
    // counts as a failure.
    if (database.primary.find("postgresql://") != 0) {
        error = "pg-cluster.sh createdb printed no address";
        return {};
    }
    if (HasReplica()) database.replica = WithDatabase(replicaUrl_, name);
    return database;
}

bool FleetCluster::RestartPrimary(std::string& error) {
    std::string out;
    return Script({"restart", primaryDir_}, out, error);
}

std::vector<int> FleetCluster::Postmasters() const {
    std::vector<int> pids;
    for (const std::string& dir : {primaryDir_, replicaDir_}) {
        if (dir.empty()) continue;
        // The first line of postmaster.pid is the process id. The file is looked for in data/ and
        // then in the folder itself; with neither, atoi of the empty line gives 0.
        std::string line = FirstLine(dir + "/data/postmaster.pid");
        if (line.empty()) line = FirstLine(dir + "/postmaster.pid");
        pids.push_back(std::atoi(line.c_str()));
    }
    return pids;
}

void FleetCluster::Stop() {
    if (folder_.empty()) return;
    std::string out, error;
    // The standby goes first, while the primary it streams from is still up.
    if (!replicaDir_.empty() && !Script({"stop", replicaDir_}, out, error)) std::fprintf(stderr, "%s\n", error.c_str());
    // The folder is missing when the script failed before making it; then there is nothing to
    // stop.
    if (std::filesystem::exists(primaryDir_) && !Script({"stop", primaryDir_}, out, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    // The overload with an error code does not throw on a failed removal, which matters because
    // the destructor runs this.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    // Makes a second call, such as the destructor's after an explicit Stop(), return at once.
    folder_.clear();
    replicaDir_.clear();
}

}  // namespace kav::bench
