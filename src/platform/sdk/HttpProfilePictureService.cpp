/*
 * Fetches a player's picture by id and hands the decoded image to the caller, with none for a
 * refused id or a failed request.
 */
#include "platform/sdk/HttpProfilePictureService.h"

#include "platform/base/Log.h"
#include "platform/render/ImageFile.h"
#include "platform/sdk/OnlineAddress.h"

namespace kav {

HttpProfilePictureService::HttpProfilePictureService(HttpServiceSettings settings, HttpClient& client)
    : HttpService(std::move(settings), client) {}

void HttpProfilePictureService::Fetch(const std::string& id, Callback done) {
    // The id forms part of the address, so it is checked before the URL is built; a refusal is
    // answered within the call.
    if (!OnlineAddress::IsSafeId(id)) {
        Log::Warn("No picture is fetched for the id {}: it may not stand in an address", Log::Quoted(id));
        if (done) done(std::nullopt);
        return;
    }
    const std::string size = std::to_string(PICTURE_SIZE);
    HttpRequest request =
        Bounded(HttpRequest::Get(Url(id + "/picture"), {{"width", size}, {"height", size}}), MAX_REPLY_BYTES);
    Keep(client_.Send(std::move(request), [done, id](const HttpResult& result) {
        // With nobody to receive the picture, decoding it would be wasted work.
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
