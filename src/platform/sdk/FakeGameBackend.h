#pragma once
// FakeGameBackend: a backend for tests. It records every request and holds
// its callback until the test answers it (Succeed / Fail), so a test decides
// when and how each request is answered.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/GameBackend.h"

namespace kav {

class FakeGameBackend final : public GameBackend {
public:
    enum class Kind { DeviceAuthentication, LogEvent };
    struct Request {
        Kind kind = Kind::DeviceAuthentication;
        GameBackendEvent event;  ///< for LogEvent
        Callback done;
        bool answered = false;
    };

    /// Installs itself as the current backend; puts the previous one back
    /// when destroyed.
    FakeGameBackend();
    ~FakeGameBackend() override;
    FakeGameBackend(const FakeGameBackend&) = delete;
    FakeGameBackend& operator=(const FakeGameBackend&) = delete;

    void DeviceAuthentication(Callback done) override;
    void LogEvent(const GameBackendEvent& event, Callback done) override;

    const std::vector<Request>& requests() const { return requests_; }
    /// Requests of one kind, in order.
    std::vector<const Request*> RequestsOf(Kind kind) const;
    /// Answers request `index` once (a second answer is ignored).
    void Succeed(std::size_t index, const std::string& text = "{}");
    void Fail(std::size_t index, const std::string& errors = "{\"error\":\"test\"}");

private:
    void Answer(std::size_t index, GameBackendResponse response);

    std::vector<Request> requests_;
    GameBackend* previous_;
};

}  // namespace kav
