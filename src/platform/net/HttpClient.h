#pragma once
// HttpClient: HTTP GET and POST for the game, run beside the frames and never
// blocking one. Requests are handed to libcurl's multi interface; Poll, called
// once a frame, moves every transfer on by what its sockets allow at that
// moment (no waiting) and calls the callbacks of the requests that ended.
//
//   - Every request is answered exactly once, by its callback, from Poll on
//     the main thread: never from inside Send, even when it fails at once
//     (a bad address is answered by the next Poll).
//   - A request whose HttpRequestHandle is destroyed or cancelled is never
//     answered.
//   - Every request is bounded: connect timeout, total timeout and largest
//     reply (HttpRequest's defaults when it sets none).
//   - SendForJson also reads the reply's body as JSON under Json's limits
//     (the reply size limit then becomes at most the JSON size limit).
//
// Poll costs nothing (no system call) while no request is in flight. A name
// lookup runs on a thread of libcurl's; cancelling a request in the middle of
// one does not wait for it to finish (the lookup thread is left to end on its
// own), so Cancel never blocks either. Loopback tests use numeric addresses,
// which need no lookup.
//
// The process-wide client is Shared(); the engine polls it every frame
// (PollShared, before Update), so the game only sends and keeps handles.
// Other clients (tests, benchmarks, a server's own outgoing calls) are polled
// by whoever owns them.
//
// Main thread only (the thread that polls). A callback may send new requests
// and cancel any request; it must not destroy the client. Destroying the
// client drops every request in flight without calling back.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Json.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpRequestHandle.h"
#include "platform/net/HttpResult.h"

namespace kav {

class HttpClient {
public:
    using Callback = std::function<void(const HttpResult&)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts `request`; `done` hears how it ended. Keep the handle for as
    /// long as the reply is wanted.
    [[nodiscard]] HttpRequestHandle Send(HttpRequest request, Callback done);
    /// As Send, and a 2xx reply's body is parsed into HttpResult::json; a
    /// body the limits refuse makes the outcome BadJson (or TooLarge).
    [[nodiscard]] HttpRequestHandle SendForJson(HttpRequest request, Callback done, Json::Limits limits = {});

    /// Advances every request without waiting and answers those that ended.
    /// Once a frame. A call from inside a callback does nothing.
    void Poll();

    /// Requests sent and not yet answered or cancelled.
    std::size_t inFlight() const { return transfers_.size() + refused_.size(); }

    /// The process-wide client (made on first use, lives until the process
    /// ends).
    static HttpClient& Shared();
    /// Polls the process-wide client if it was ever made; nothing otherwise.
    static void PollShared();

private:
    friend class HttpRequestHandle;

    HttpRequestHandle Start(HttpRequest request, Callback done, std::optional<Json::Limits> json);
    bool Due();
    void DeliverRefused();
    void DeliverFinished();
    void Deliver(const std::shared_ptr<HttpTransfer>& transfer);
    void Cancel(HttpTransfer& transfer);
    std::shared_ptr<HttpTransfer> Take(HttpTransfer* transfer);

    void* multi_ = nullptr;  // CURLM*: curl stays out of this header
    /// Requests curl is running.
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;
    /// Requests curl would not take, answered by the next Poll.
    std::vector<std::shared_ptr<HttpTransfer>> refused_;
    bool polling_ = false;
    std::chrono::steady_clock::time_point lastPerform_{};

    /// Made on first use and never destroyed: curl and its TLS library tidy
    /// up after themselves at exit, and a client taken down after them would
    /// touch what they already freed.
    static HttpClient* shared_;
};

}  // namespace kav
