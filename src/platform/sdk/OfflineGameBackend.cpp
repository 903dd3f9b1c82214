/*
 * Both requests take their answer from NotConfigured, so they fail alike; an empty callback is
 * skipped because calling an empty std::function throws.
 */
#include "platform/sdk/OfflineGameBackend.h"

namespace kav {

namespace {
GameBackendResponse NotConfigured() {
    return {true, OfflineGameBackend::NOT_CONFIGURED, OfflineGameBackend::NOT_CONFIGURED};
}
}  // namespace

void OfflineGameBackend::DeviceAuthentication(Callback done) {
    if (done) done(NotConfigured());
}

void OfflineGameBackend::LogEvent(const GameBackendEvent&, Callback done) {
    if (done) done(NotConfigured());
}

}  // namespace kav
