/*
 * Runs a group of server processes, each in a temporary folder of its own, and lets a caller kill,
 * restart, measure and stop them. The process, folder and port of an instance share one index. A
 * null process marks an instance that is down, which the measuring and stopping loops pass over,
 * while its folder stays until the destructor.
 */
#include "server/FleetServers.h"

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "server/ProcessCpu.h"

namespace kav::bench {

// Stops at the first failure with error_ set, so the vectors can be shorter than count_. The
// folder is recorded before the process starts, so the destructor removes it even then.
FleetServers::FleetServers(int count, std::vector<std::string> args)
    : count_(std::clamp(count, 1, MAX_INSTANCES)), args_(std::move(args)) {
    for (int i = 0; i < count_; ++i) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-fleet-server-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = "cannot make a temporary folder for a server";
            return;
        }
        dataDirs_.push_back(pattern);
        processes_.push_back(std::make_unique<test::ServerProcess>(args_, pattern));
        if (!processes_.back()->Started()) {
            error_ = "instance " + std::to_string(i + 1) + ": " + processes_.back()->StartError();
            return;
        }
        ports_[static_cast<std::size_t>(i)] = processes_.back()->Port();
    }
}

FleetServers::~FleetServers() {
    StopAll();
    std::error_code ec;
    for (const std::string& folder : dataDirs_) std::filesystem::remove_all(folder, ec);
}

// SIGKILL goes out before Stop, so the instance gets no orderly shutdown. Its port entry keeps the
// old number until Restart, and a second call does nothing.
void FleetServers::Kill(int i) {
    auto& process = processes_[static_cast<std::size_t>(i)];
    if (!process) return;
    if (process->Pid() > 0) ::kill(process->Pid(), SIGKILL);
    process->Stop();  // reaps it
    process.reset();
}

// Reuses the instance's folder, so its files are still there, and records the new port. After a
// failure the instance counts as down.
bool FleetServers::Restart(int i, std::string& error) {
    auto& process = processes_[static_cast<std::size_t>(i)];
    process = std::make_unique<test::ServerProcess>(args_, dataDirs_[static_cast<std::size_t>(i)]);
    if (!process->Started()) {
        error = process->StartError();
        process.reset();
        return false;
    }
    ports_[static_cast<std::size_t>(i)] = process->Port();
    return true;
}

// Gives one entry per process, 0 for one that is down, so positions match the instances. A line
// "VmRSS: 51200 kB" yields 51200; other lines are skipped after their key.
std::vector<long> FleetServers::ResidentKb() const {
    std::vector<long> sizes;
    for (const auto& process : processes_) {
        long kb = 0;
        if (process && process->Pid() > 0) {
            std::ifstream status("/proc/" + std::to_string(process->Pid()) + "/status");
            std::string key;
            while (status >> key) {
                if (key == "VmRSS:") {
                    status >> kb;
                    break;
                }
                status.ignore(1 << 10, '\n');
            }
        }
        sizes.push_back(kb);
    }
    return sizes;
}

double FleetServers::CpuSeconds() const {
    double seconds = 0;
    for (const auto& process : processes_)
        if (process && process->Pid() > 0) seconds += TimesOf(process->Pid()).ownSeconds;
    return seconds;
}

// The prefix keeps equal names apart: server.log of the second instance becomes
// instance2-server.log.
void FleetServers::CopyLogsTo(const std::string& folder) const {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (std::size_t i = 0; i < dataDirs_.size(); ++i)
        for (const auto& entry : std::filesystem::directory_iterator(dataDirs_[i], ec))
            if (entry.path().extension() == ".log")
                std::filesystem::copy_file(entry.path(),
                                           folder + "/instance" + std::to_string(i + 1) + "-" + entry.path().filename().string(),
                                           std::filesystem::copy_options::overwrite_existing, ec);
}

// Returns how many instances ended with a nonzero result. Those already down are not counted, so
// the destructor's repeat call is harmless.
int FleetServers::StopAll() {
    int failed = 0;
    for (std::size_t i = 0; i < processes_.size(); ++i) {
        ports_[i] = 0;
        if (processes_[i] && processes_[i]->Stop() != 0) ++failed;
        processes_[i].reset();
    }
    return failed;
}

}  // namespace kav::bench
