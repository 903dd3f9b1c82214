#pragma once
// HttpRequestHandle: the owner's hold on one request of HttpClient. While the
// handle lives the request runs; when the handle is destroyed, reassigned or
// told to Cancel, the request stops at once (its connection is dropped) and
// its callback is never called. So an object that sends a request keeps the
// handle as a member, and a reply can never reach an object that is gone.
//
// A handle may outlive its client: it then holds nothing. Detach lets a
// request run to its end with no owner (fire and forget); its callback must
// then capture nothing that can go away.
//
// Move-only. Main thread only, like the client.

#include <memory>

namespace kav {

struct HttpTransfer;

class HttpRequestHandle {
public:
    /// Holds no request.
    HttpRequestHandle() = default;
    /// Cancels the request if it is still pending.
    ~HttpRequestHandle();
    HttpRequestHandle(HttpRequestHandle&& other) noexcept = default;
    /// Cancels the request this handle held, then takes `other`'s.
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;

    /// Stops the request; its callback will not be called. Nothing happens
    /// when it has already been answered (or is being answered right now).
    void Cancel();
    /// Lets go of the request without stopping it: it is answered as usual.
    void Detach();
    /// True until the request is answered or cancelled.
    bool pending() const;

private:
    friend class HttpClient;
    explicit HttpRequestHandle(std::weak_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

    std::weak_ptr<HttpTransfer> transfer_;
};

}  // namespace kav
