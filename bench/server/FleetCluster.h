#pragma once
// FleetCluster: the PostgreSQL the fleet load tool runs against, made by
// scripts/pg-cluster.sh in a temporary folder of its own: a primary with
// durable settings (a commit survives a crash of PostgreSQL) and, when
// asked, a streaming standby of it. Stop() (also run by the destructor)
// stops both and removes the folder, so nothing is left running when the
// tool ends, fails or is interrupted.
//
// Addresses carry the cluster's password: print them (and anything that may
// quote them, as a server's log) only through WithoutPasswords().

#include <string>
#include <vector>

namespace kav::bench {

/// Where one database of the cluster is reached.
struct FleetDatabase {
    std::string primary;  ///< postgresql:// URL of the primary (writes)
    std::string replica;  ///< the same database through the standby; empty without one
};

class FleetCluster {
public:
    FleetCluster() = default;
    ~FleetCluster() { Stop(); }
    FleetCluster(const FleetCluster&) = delete;
    FleetCluster& operator=(const FleetCluster&) = delete;

    /// Starts a new primary, and a standby of it when `replica`. false with
    /// the reason in `error` (the script's words) when it cannot.
    bool Start(bool replica, std::string& error);
    /// A new empty database `name` (letters, digits, _), on the primary and
    /// through the standby. Empty addresses and the reason when it fails.
    FleetDatabase CreateDatabase(const std::string& name, std::string& error);
    /// Restarts the primary (connections break; committed rows stay).
    bool RestartPrimary(std::string& error);
    /// Stops the standby and the primary and removes the folder.
    void Stop();

    /// The postmaster of the primary and of the standby (0 for one not running).
    std::vector<int> Postmasters() const;

    bool HasReplica() const { return !replicaDir_.empty(); }

    /// `text` with the password of every postgres:// or postgresql:// address
    /// in it replaced by "***", for logs and reports.
    static std::string WithoutPasswords(std::string text);

private:
    bool Script(const std::vector<std::string>& args, std::string& out, std::string& error) const;

    std::string folder_;
    std::string primaryDir_;
    std::string replicaDir_;
    std::string replicaUrl_;
};

}  // namespace kav::bench
