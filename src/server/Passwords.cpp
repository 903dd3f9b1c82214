#include "server/Passwords.h"

#include <sodium.h>

#include "platform/base/Log.h"
#include "server/Secrets.h"

namespace kav::server {

namespace {

class Slot {
public:
    explicit Slot(std::counting_semaphore<Passwords::MAX_AT_ONCE>& slots) : slots_(slots) { slots_.acquire(); }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<Passwords::MAX_AT_ONCE>& slots_;
};

}  // namespace

Passwords::Passwords(bool minimalLimits)
    : opsLimit_(minimalLimits ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memLimit_(minimalLimits ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) {
    // The dummy is the hash of a random password nobody knows, made with the
    // same limits, so checking against it costs what a real check costs.
    dummy_ = Hash(Secrets::RandomHex(16)).value_or("");
}

std::optional<std::string> Passwords::Hash(std::string_view password) {
    char stored[crypto_pwhash_STRBYTES];
    Slot slot(slots_);
    if (crypto_pwhash_str(stored, password.data(), password.size(), opsLimit_, memLimit_) != 0) {
        Log::Error("A password could not be hashed (out of memory)");
        return std::nullopt;
    }
    return std::string(stored);
}

bool Passwords::Matches(const std::string& stored, std::string_view password) {
    Slot slot(slots_);
    return crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
}

void Passwords::MatchNobody(std::string_view password) {
    if (!dummy_.empty()) (void)Matches(dummy_, password);
}

}  // namespace kav::server
