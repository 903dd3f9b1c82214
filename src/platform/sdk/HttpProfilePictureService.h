#pragma once
// HttpProfilePictureService: ProfilePictureService over HTTP — GET
// <base>/<id>/picture?width=120&height=120 (kavrona-server), no token. Only
// an id OnlineAddress::IsSafeId accepts goes into the address (any other is
// answered with nothing at once, logged). The reply must be a PNG of at most
// MAX_REPLY_BYTES and 512 pixels a side that decodes; anything else is
// answered with nothing.
//
// Main thread only; the HTTP client must be polled. Destroying the service
// drops its requests in flight unanswered.

#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpService.h"
#include "platform/sdk/ProfilePictureService.h"

namespace kav {

class HttpProfilePictureService final : public ProfilePictureService, public HttpService {
public:
    static constexpr std::size_t MAX_REPLY_BYTES = 512 * 1024;
    static constexpr int MAX_SIDE = 512;

    explicit HttpProfilePictureService(HttpServiceSettings settings, HttpClient& client = HttpClient::Shared());

    void Fetch(const std::string& id, Callback done) override;
};

}  // namespace kav
