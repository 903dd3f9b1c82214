#pragma once
// What the server reads from, and may say about, a PostgreSQL address
// (postgresql://user:password@host:port/dbname?options). The password never
// reaches a log or an error: every text the driver passes on goes through
// Scrubbed, and an address is shown WithoutPassword.

#include <string>
#include <string_view>

namespace kav::server {

struct PostgresAddress {
    /// The password in the address, percent-decoded; "" when it has none.
    static std::string Password(std::string_view url);
    /// The address with its password replaced by "***".
    static std::string WithoutPassword(std::string_view url);
    /// `text` with every occurrence of the address's password (as the
    /// address spells it and percent-decoded) replaced by "***".
    static std::string Scrubbed(std::string text, std::string_view url);
    /// The address with the options the server always wants added where the
    /// address does not set them: a connection attempt gives up after
    /// CONNECT_TIMEOUT_SECONDS (an unreachable replica must not hold a request).
    static std::string WithDefaults(std::string_view url);

    static constexpr int CONNECT_TIMEOUT_SECONDS = 5;
};

}  // namespace kav::server
