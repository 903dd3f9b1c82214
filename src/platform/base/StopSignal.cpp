#include "platform/base/StopSignal.h"

#include <signal.h>

namespace kav {

namespace {

volatile sig_atomic_t requested = 0;

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

// Only the first signal is kept: a Ctrl-C that reaches a process group also
// reaches the workers the sim already asked to stop.
void OnStopSignal(int signal) {
    if (requested == 0) requested = signal;
}

}  // namespace

void StopSignal::Install() {
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    // No SA_RESTART: a wait (waitpid, a sleep) returns early so the loop
    // around it sees the request at once.
    stop.sa_flags = 0;
    for (int signal : STOP_SIGNALS) ::sigaction(signal, &stop, nullptr);
    IgnoreFileSizeLimit();
}

void StopSignal::IgnoreFileSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int StopSignal::Requested() { return requested; }

void StopSignal::Clear() { requested = 0; }

}  // namespace kav
