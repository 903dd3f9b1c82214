#include "platform/sdk/LinkOpener.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace kav {

namespace {
LoggedLinks fallback;
LinkOpener* current = nullptr;
}  // namespace

LinkOpener& LinkOpener::Current() { return current ? *current : fallback; }

void LinkOpener::SetCurrent(LinkOpener* opener) { current = opener; }

bool LinkOpener::IsWebAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return url.find("://") + 3 < url.size();
}

bool LinkOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warn("Link refused: {} is not a web address", Log::Quoted(url));
        return false;
    }
    return OpenWebAddress(url);
}

bool LoggedLinks::OpenWebAddress(const std::string& url) {
    Log::Info("Link: {}", url);
    opened.push_back(url);
    return true;
}

bool BrowserLinks::OpenWebAddress(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warn("Link {} could not be opened: {}", url, SDL_GetError());
        return false;
    }
    Log::Info("Link opened: {}", url);
    return true;
}

}  // namespace kav
