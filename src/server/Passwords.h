#pragma once
// Passwords: Argon2id hashes of account passwords (libsodium's
// crypto_pwhash_str, the salt and the limits inside the stored text).
//
// The interactive limits cost about 64 MB and tens of milliseconds a hash;
// the minimal limits (a server option for tests) cost almost nothing and must
// never guard real accounts. At most MAX_AT_ONCE hashes run at a time, so a
// burst of logins cannot take the server's memory. Safe from any thread once
// Secrets::Init has returned true.

#include <optional>
#include <semaphore>
#include <string>
#include <string_view>

namespace kav::server {

class Passwords {
public:
    static constexpr std::ptrdiff_t MAX_AT_ONCE = 4;

    explicit Passwords(bool minimalLimits = false);

    /// The text to store for `password`; empty when hashing failed (out of
    /// memory; logged).
    std::optional<std::string> Hash(std::string_view password);
    /// Whether `password` is the one `stored` was made from.
    bool Matches(const std::string& stored, std::string_view password);
    /// Checks `password` against a hash no password made, in the time a real
    /// check takes: an unknown name answers as slowly as a wrong password.
    void MatchNobody(std::string_view password);

private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
    std::string dummy_;
    std::counting_semaphore<MAX_AT_ONCE> slots_{MAX_AT_ONCE};
};

}  // namespace kav::server
