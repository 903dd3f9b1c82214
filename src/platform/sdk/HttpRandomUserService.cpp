/*
 * Turns the HTTP result of a random-user request into a RandomUsersResponse, with HttpService
 * supplying the address, the bounds and the handle's keeping.
 */
#include "platform/sdk/HttpRandomUserService.h"

namespace kav {

HttpRandomUserService::HttpRandomUserService(HttpServiceSettings settings, HttpClient& client)
    : HttpService(std::move(settings), client) {}

void HttpRandomUserService::GetRandomUsers(int count, Callback done) {
    HttpRequest request = Bounded(HttpRequest::Get(Url(PATH), {{"count", std::to_string(count)}}), MAX_REPLY_BYTES);
    Keep(client_.Send(std::move(request), [done](const HttpResult& result) {
        if (!done) return;
        // A failed reply still hands over its body, and the outcome's name stands in when the
        // client gave no error text.
        if (result.ok()) done({false, "", result.body});
        else done({true, result.error.empty() ? HttpResult::OutcomeName(result.outcome) : result.error, result.body});
    }));
}

}  // namespace kav
