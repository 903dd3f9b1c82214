#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <optional>

namespace kav {

namespace {

struct PrefsState {
    EncryptedStore encrypted;
    PlainStore plain;
    CloudPrefs cloud{plain};
    std::optional<double> pendingSince;  ///< real time at which pending writes were first seen
    std::optional<double> retryAt;       ///< after a failed autosave: when to try again
    double retryDelay = Prefs::AUTOSAVE_RETRY_SECONDS;
};

// Made on first use, so no other static's construction order matters.
PrefsState& State() {
    static PrefsState state;
    return state;
}

// Frame times arrive as sums of floating deltas; 0.1 + 0.4 must count as 0.5.
constexpr double TIME_SLACK = 1e-9;

}  // namespace

namespace {
std::string& OpenFolder() {
    static std::string folder;
    return folder;
}
}  // namespace

const std::string& Prefs::Folder() { return OpenFolder(); }

bool Prefs::Open(const std::string& dir) {
    Close();
    OpenFolder() = dir;
    bool encryptedOk = State().encrypted.Open(dir);
    bool plainOk = State().plain.Open(dir);
    return encryptedOk && plainOk;
}

void Prefs::Close() {
    auto& s = State();
    SaveAll();
    s.encrypted.Close();
    s.plain.Close();
    OpenFolder().clear();
    s.pendingSince.reset();
    s.retryAt.reset();
    s.retryDelay = AUTOSAVE_RETRY_SECONDS;
}

EncryptedStore& Prefs::Encrypted() { return State().encrypted; }
PlainStore& Prefs::Plain() { return State().plain; }
CloudPrefs& Prefs::Cloud() { return State().cloud; }

bool Prefs::SaveAll() {
    auto& s = State();
    bool encryptedOk = s.encrypted.Save();
    bool plainOk = s.plain.Save();
    return encryptedOk && plainOk;
}

void Prefs::Autosave(double realSeconds) {
    auto& s = State();
    if (!s.encrypted.IsDirty() && !s.plain.IsDirty()) {
        s.pendingSince.reset();
        s.retryAt.reset();
        s.retryDelay = AUTOSAVE_RETRY_SECONDS;
        return;
    }
    // The write happened at the latest this frame. A clock that went back
    // starts the wait again rather than never saving.
    if (!s.pendingSince || realSeconds < *s.pendingSince) {
        s.pendingSince = realSeconds;
        s.retryAt.reset();
        return;
    }
    if (realSeconds - *s.pendingSince + TIME_SLACK < AUTOSAVE_DIRTY_SECONDS) return;
    if (s.retryAt && realSeconds + TIME_SLACK < *s.retryAt) return;
    if (SaveAll()) {
        s.pendingSince.reset();
        s.retryAt.reset();
        s.retryDelay = AUTOSAVE_RETRY_SECONDS;
        return;
    }
    // A full disk stays full for a while: back off instead of hammering it.
    s.retryAt = realSeconds + s.retryDelay;
    s.retryDelay = std::min(s.retryDelay * 2, AUTOSAVE_MAX_RETRY_SECONDS);
}

}  // namespace kav
