#pragma once
// HttpRandomUserService: RandomUserService over HTTP — GET
// <base>/stress/getRandomUsers.php?count=N (kavrona-server), no token. A
// reply other than 2xx, no reply, a timeout (30 s by default) or a reply
// larger than MAX_REPLY_BYTES fails with the reason; a 2xx reply's body is
// handed over as it came (the caller checks it).
//
// Main thread only; the HTTP client must be polled. Destroying the service
// drops its requests in flight unanswered.

#include "platform/net/HttpClient.h"
#include "platform/sdk/HttpService.h"
#include "platform/sdk/RandomUserService.h"

namespace kav {

class HttpRandomUserService final : public RandomUserService, public HttpService {
public:
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;

    explicit HttpRandomUserService(HttpServiceSettings settings, HttpClient& client = HttpClient::Shared());

    void GetRandomUsers(int count, Callback done) override;
};

}  // namespace kav
