/*
 * Holds what a derived service needs to send a request: Url builds the address, Bounded sets the
 * limits, and Keep stores the handle the client returned.
 */
#include "platform/sdk/HttpService.h"

#include <algorithm>

#include "platform/sdk/OnlineAddress.h"

namespace kav {

HttpService::HttpService(HttpServiceSettings settings, HttpClient& client) : settings_(std::move(settings)), client_(client) {}

std::size_t HttpService::inFlight() const {
    return static_cast<std::size_t>(
        std::count_if(pending_.begin(), pending_.end(), [](const HttpRequestHandle& h) { return h.pending(); }));
}

std::string HttpService::Url(const std::string& path) const { return OnlineAddress::Join(settings_.baseUrl, path); }

HttpRequest HttpService::Bounded(HttpRequest request, std::size_t maxReplyBytes) const {
    request.timeoutSeconds = settings_.timeoutSeconds;
    // A service timeout shorter than the client's connect limit caps connecting too, so connecting
    // is never given longer than the whole request.
    request.connectTimeoutSeconds = std::min(settings_.timeoutSeconds, HttpRequest::CONNECT_TIMEOUT_SECONDS);
    request.maxReplyBytes = maxReplyBytes;
    return request;
}

void HttpService::Keep(HttpRequestHandle handle) {
    // Answered handles leave only here, which is why inFlight counts the pending ones instead of
    // taking the size.
    std::erase_if(pending_, [](const HttpRequestHandle& h) { return !h.pending(); });
    pending_.push_back(std::move(handle));
}

}  // namespace kav
