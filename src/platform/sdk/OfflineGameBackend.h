#pragma once
// OfflineGameBackend: the backend when no service address is configured.
// Every request fails at once (its callback runs before the call returns),
// with the reason in `errors`, so the game's failure paths run.

#include "platform/sdk/GameBackend.h"

namespace kav {

class OfflineGameBackend final : public GameBackend {
public:
    static constexpr const char* NOT_CONFIGURED = "{\"error\":\"no backend address is configured\"}";

    void DeviceAuthentication(Callback done) override;
    bool IsConfigured() const override { return false; }
    void LogEvent(const GameBackendEvent& event, Callback done) override;
};

}  // namespace kav
