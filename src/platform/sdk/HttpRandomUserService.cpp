#include "platform/sdk/HttpRandomUserService.h"

#include <algorithm>

#include "platform/sdk/OnlineAddress.h"

namespace kav {

HttpRandomUserService::HttpRandomUserService(HttpServiceSettings settings, HttpClient& client)
    : settings_(std::move(settings)), client_(client) {}

void HttpRandomUserService::GetRandomUsers(int count, Callback done) {
    HttpRequest request =
        HttpRequest::Get(OnlineAddress::Join(settings_.baseUrl, PATH), {{"count", std::to_string(count)}});
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.connectTimeoutSeconds = std::min(settings_.timeoutSeconds, HttpRequest::CONNECT_TIMEOUT_SECONDS);
    request.maxReplyBytes = MAX_REPLY_BYTES;
    pending_.Keep(client_.Send(std::move(request), [done](const HttpResult& result) {
        if (!done) return;
        if (result.ok()) done({false, "", result.body});
        else done({true, result.error.empty() ? HttpResult::OutcomeName(result.outcome) : result.error, result.body});
    }));
}

}  // namespace kav
