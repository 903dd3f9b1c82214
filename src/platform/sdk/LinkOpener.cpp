/*
 * Records and logs each link asked for, then passes it to SDL only when the host has switched
 * browsing on.
 */
#include "platform/sdk/LinkOpener.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace kav {

namespace {
bool opensBrowser = false;
std::string lastLink;
}  // namespace

bool LinkOpener::Open(const std::string& url) {
    lastLink = url;
    Log::Info("Opening link {}", url);
    // With browsing off the call still reports success, so callers behave as if the page had
    // opened.
    if (!opensBrowser) return true;
    // SDL_OpenURL returns 0 on success.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warn("The link {} could not be opened: {}", url, SDL_GetError());
    return false;
}

void LinkOpener::SetOpensBrowser(bool opens) { opensBrowser = opens; }

const std::string& LinkOpener::LastLink() { return lastLink; }

void LinkOpener::ForgetForTests() { lastLink.clear(); }

}  // namespace kav
