#include "platform/sdk/HttpProfilePictureService.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

HttpProfilePictureService::HttpProfilePictureService(HttpServiceSettings settings, HttpClient& client)
    : settings_(std::move(settings)), client_(client) {}

void HttpProfilePictureService::Fetch(const std::string& id, Callback done) {
    if (!OnlineAddress::IsSafeId(id)) {
        Log::Warn("No picture is fetched for the id {}: it may not stand in an address", Log::Quoted(id));
        if (done) done(std::nullopt);
        return;
    }
    const std::string size = std::to_string(PICTURE_SIZE);
    HttpRequest request =
        HttpRequest::Get(OnlineAddress::Join(settings_.baseUrl, id + "/picture"), {{"width", size}, {"height", size}});
    request.timeoutSeconds = settings_.timeoutSeconds;
    request.connectTimeoutSeconds = std::min(settings_.timeoutSeconds, HttpRequest::CONNECT_TIMEOUT_SECONDS);
    request.maxReplyBytes = MAX_REPLY_BYTES;
    pending_.Keep(client_.Send(std::move(request), [done, id](const HttpResult& result) {
        if (!done) return;
        if (!result.ok()) {
            Log::Info("The picture of {} did not arrive: {}", id, result.error);
            done(std::nullopt);
            return;
        }
        done(ImageFile::Decode(result.body, MAX_SIDE));
    }));
}

}  // namespace kav
