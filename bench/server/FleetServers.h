#pragma once
// FleetServers: the kavrona-server instances of a load run (the binary of
// this build), each on a free loopback port with a data folder of its own,
// all on the same database (the `--db`/`--db-read` arguments they are given).
// An instance can be killed (SIGKILL, as a crash would end it) and started
// again on the same database; it then listens on a new port.
//
// The ports are what a load balancer would know: PortOf() may be read from
// any thread while the owner kills and restarts instances; every other call
// belongs to the thread that made the object.

#include <sys/types.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "server/ServerProcess.h"

namespace kav::bench {

class FleetServers {
public:
    static constexpr int MAX_INSTANCES = 2;

    /// Starts `count` (1..MAX_INSTANCES) instances with `args` after
    /// --data-dir and --port. Started() false and the reason in StartError()
    /// when one did not start.
    FleetServers(int count, std::vector<std::string> args);
    ~FleetServers();
    FleetServers(const FleetServers&) = delete;
    FleetServers& operator=(const FleetServers&) = delete;

    bool Started() const { return error_.empty(); }
    const std::string& StartError() const { return error_; }
    int Count() const { return count_; }
    /// The port instance `i` listens on (or listened on, while killed: a
    /// balancer learns of a crash from refused connections); 0 once stopped.
    int PortOf(int i) const { return ports_[static_cast<std::size_t>(i)].load(); }
    /// The data folder of instance `i` (the SQLite file lives in the first one's).
    const std::string& DataDirOf(int i) const { return dataDirs_[static_cast<std::size_t>(i)]; }

    /// Ends instance `i` with SIGKILL, with no chance to finish anything.
    void Kill(int i);
    /// Starts instance `i` again on its folder and database; false (and
    /// the reason in `error`) when it does not start.
    bool Restart(int i, std::string& error);
    /// Resident memory (VmRSS) of each instance in kB; 0 for one that is down.
    std::vector<long> ResidentKb() const;
    /// Processor seconds the running instances have used.
    double CpuSeconds() const;
    /// Stops every instance (SIGTERM): the count of those that did not exit 0.
    int StopAll();
    /// Copies the instances' logs (every start's) into `folder` (created).
    void CopyLogsTo(const std::string& folder) const;

private:
    int count_ = 0;
    std::vector<std::string> args_;
    std::vector<std::string> dataDirs_;
    std::vector<std::unique_ptr<test::ServerProcess>> processes_;
    std::array<std::atomic<int>, MAX_INSTANCES> ports_{};
    std::string error_;
};

}  // namespace kav::bench
