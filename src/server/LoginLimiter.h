#pragma once
// LoginLimiter: how many login tries a name and an address may make. Each
// try is a row in the database (so several servers sharing it share the
// limits), keyed by a hash of the name's key or of the address; a try is
// refused while the name has had NAME_TRIES or the address ADDRESS_TRIES
// tries in the last WINDOW_SECONDS, right or wrong. A refused try is not
// counted: it did not test a password. Safe from any thread.

#include <cstdint>
#include <string>

#include "server/ServerDatabase.h"

namespace kav::server {

class LoginLimiter {
public:
    static constexpr int NAME_TRIES = 5;
    static constexpr int ADDRESS_TRIES = 20;
    static constexpr std::int64_t WINDOW_SECONDS = 60;

    enum class Verdict { Allowed, Refused, Failed };

    explicit LoginLimiter(ServerDatabase& db) : db_(db) {}

    /// Counts a try of `nameKey` from `address` at `now` when both are under
    /// their limits (Allowed), else Refused; Failed when the database failed
    /// (logged).
    Verdict Try(const std::string& nameKey, const std::string& address, std::int64_t now);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
