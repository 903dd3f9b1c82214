#pragma once
// GameBackend: the game's online backend service (player accounts and the
// game's own events). Two request kinds:
//   - device authentication: signs this device in (the device identity is
//     the backend client's own business);
//   - log event: an event key with named attributes (text or numbers), e.g.
//     "UserData" with the player's record.
// Every request is answered exactly once, through its callback, on the main
// thread: by a later frame for a real service, at once for the offline one.
//
// The process-wide backend is OfflineGameBackend (whose requests fail at once,
// so callers' failure paths run) until the host installs another with
// SetCurrent: HttpGameBackend when a backend address is set. Tests install
// FakeGameBackend.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace kav {

struct GameBackendResponse {
    /// The request failed or the service reported errors.
    bool hasErrors = false;
    /// The errors as the service reported them (JSON text), or why the request
    /// could not be made.
    std::string errors;
    /// The whole response as text (for the log).
    std::string text;
};

/// A log-event request: an event key and its attributes, in order.
struct GameBackendEvent {
    using Value = std::variant<std::string, std::int64_t, double>;
    struct Attribute {
        std::string name;
        Value value;
    };

    std::string eventKey;
    std::vector<Attribute> attributes;

    GameBackendEvent& Set(std::string name, Value value);
    /// The value of an attribute; null when the event has none of that name.
    const Value* Find(const std::string& name) const;
    /// The request's text form, as JSON: {"eventKey":"UserData","level":3,...}.
    std::string ToText() const;
};

class GameBackend {
public:
    using Callback = std::function<void(const GameBackendResponse&)>;

    virtual ~GameBackend() = default;

    virtual void DeviceAuthentication(Callback done) = 0;
    virtual void LogEvent(const GameBackendEvent& event, Callback done) = 0;
    /// False when no backend address is set: every request fails at once and
    /// the game plays offline (not a fault).
    virtual bool IsConfigured() const { return true; }

    /// The backend the game talks to (never null).
    static GameBackend& Current();
    /// Makes `backend` the current one (not owned; it must stay alive while
    /// installed). Null goes back to the offline backend.
    static void SetCurrent(GameBackend* backend);
};

}  // namespace kav
