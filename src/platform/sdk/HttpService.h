#pragma once
// HttpService: what the game's HTTP services share — where the server is,
// the client that carries the requests, the bounds every request gets
// (timeout, connect timeout, largest reply), and the handles of the requests
// in flight. Keeping a handle keeps its request running; destroying the
// service drops them all, so no reply reaches a service that is gone.
//
// Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpServiceSettings.h"

namespace kav {

class HttpService {
public:
    /// Requests sent and not answered yet.
    std::size_t inFlight() const;

protected:
    HttpService(HttpServiceSettings settings, HttpClient& client);
    ~HttpService() = default;
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    /// The address of `path` on the service's server.
    std::string Url(const std::string& path) const;
    /// `request` with the service's timeouts and at most `maxReplyBytes` of reply.
    HttpRequest Bounded(HttpRequest request, std::size_t maxReplyBytes) const;
    /// Keeps the request running until it is answered.
    void Keep(HttpRequestHandle handle);

    HttpServiceSettings settings_;
    HttpClient& client_;

private:
    std::vector<HttpRequestHandle> pending_;
};

}  // namespace kav
