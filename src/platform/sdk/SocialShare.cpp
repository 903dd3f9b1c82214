/*
 * Hands out the installed sharer, or one that logs the request and returns false. The pointer is
 * read on each call, so a change shows at the next Current.
 */
#include "platform/sdk/SocialShare.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
SocialShare* current = nullptr;
}  // namespace

const char* SocialShare::NetworkName(Network network) {
    switch (network) {
        case Network::Facebook: return "Facebook";
        case Network::Twitter: return "Twitter";
        case Network::Video: return "the video service";
    }
    // For a value outside the enum; the result is never null.
    return "?";
}

SocialShare& SocialShare::Current() {
    static UnsupportedSocialShare fallback;
    return current ? *current : fallback;
}

void SocialShare::SetCurrent(SocialShare* sharer) { current = sharer; }

bool UnsupportedSocialShare::Share(Network network) {
    Log::Info("Sharing on {}: unsupported on this platform", NetworkName(network));
    return false;
}

}  // namespace kav
