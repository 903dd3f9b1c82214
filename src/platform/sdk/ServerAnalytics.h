#pragma once
// ServerAnalytics: the analytics sink of an online game. Every event goes to
// the local sink at once (the JSON-lines file) and waits in a queue for the
// backend, which takes them in batches:
//
//   POST /events  "Authorization: Bearer <the backend token>"
//   {"events": [{"name": …, "time": "2026-12-26T05:33:05.123Z",
//                "params": {…the event's parameters…, "service": "custom"}}, …]}
//   → 202 {"stored": n}
//
// (the service an event went to travels as the parameter "service", unless
// the event has a parameter of that name itself).
//
// A batch goes when BATCH_EVENTS events wait or the oldest has waited
// BATCH_SECONDS, one batch at a time, at most MAX_BATCH_EVENTS events and
// MAX_BATCH_BYTES of body. A batch the server does not take for a passing
// reason (no reply, 401 before a fresh sign-in, 429, 5xx) goes back to the
// front of the queue and is tried again after RETRY_SECONDS, doubling up to
// MAX_RETRY_SECONDS; one it refuses for good (400, 413) is dropped and
// logged. Nothing is sent before the device has signed in (no token yet).
// The queue holds at most MAX_QUEUED events: beyond, the oldest are dropped
// (they are still in the local file).
//
// Tick is called once a frame with a steady clock; Flush, at quit, sends what
// waits and waits a bounded time for the answers.
//
// Main thread only.

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/HttpService.h"

namespace kav {

class ServerAnalytics final : public Analytics, public HttpService {
public:
    static constexpr std::size_t BATCH_EVENTS = 50;
    static constexpr double BATCH_SECONDS = 10;
    /// The server's limits are 500 events and 256 KiB a batch.
    static constexpr std::size_t MAX_BATCH_EVENTS = 500;
    static constexpr std::size_t MAX_BATCH_BYTES = 200 * 1024;
    static constexpr std::size_t MAX_QUEUED = 5000;
    static constexpr double RETRY_SECONDS = 5;
    static constexpr double MAX_RETRY_SECONDS = 120;
    static constexpr std::size_t MAX_REPLY_BYTES = 4096;

    /// Sends to the server of `settings`; every event also reaches `local`
    /// (not owned; it must outlive this sink). Installs itself as the
    /// current sink while it lives, the previous one put back after.
    ServerAnalytics(HttpServiceSettings settings, Analytics& local, HttpClient& client = HttpClient::Shared());
    ~ServerAnalytics() override;

    void Record(const AnalyticsEvent& event) override;

    /// Once a frame: `nowSeconds` on a steady clock (any origin).
    void Tick(double nowSeconds);
    /// Sends every waiting event, batch after batch, polling the client,
    /// for at most `seconds` of real time. true when nothing is left.
    bool Flush(double seconds);

    /// Events waiting (the batch in flight included).
    std::size_t waiting() const { return queue_.size() + sending_.size(); }
    /// Events the server said it stored.
    std::size_t storedCount() const { return stored_; }
    /// Events given up on (queue full, refused batches, too large to send).
    std::size_t droppedCount() const { return dropped_; }

    /// One event as the server takes it (see above).
    static std::string EventJson(const AnalyticsEvent& event);
    /// Unix seconds as ISO 8601 UTC with milliseconds.
    static std::string IsoTime(double unixSeconds);

private:
    bool Due(double nowSeconds) const;
    void SendBatch(double nowSeconds);
    void HandleReply(const HttpResult& result, double sentAt);
    void PutBack();
    void Drop(std::size_t count, const char* why);

    Analytics& local_;
    Scope scope_;
    /// Events waiting, oldest first, each already as its JSON.
    std::deque<std::string> queue_;
    std::vector<std::string> sending_;
    HttpRequestHandle request_;
    /// When the oldest waiting event came (the clock of Tick).
    double oldestSince_ = -1;
    double lastNow_ = 0;
    double retryAt_ = 0;
    double retryDelay_ = RETRY_SECONDS;
    std::size_t stored_ = 0;
    std::size_t dropped_ = 0;
    /// Batches not taken for a passing reason, ever.
    std::size_t failures_ = 0;
};

}  // namespace kav
