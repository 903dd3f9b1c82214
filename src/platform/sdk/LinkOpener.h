#pragma once
// LinkOpener: opening a web address for the player (the Instagram page, the
// store page, the privacy and terms pages). Only http and https addresses
// are opened; anything else is refused with a log line.
//
//   LoggedLinks   the default, headless runs and tests: logs the address and
//                 keeps it in `opened`, never starts a browser;
//   BrowserLinks  a windowed game: SDL_OpenURL (the system's browser).
// LinkOpener::SetCurrent chooses (not owned; null goes back to the default).
// Main thread only.

#include <string>
#include <vector>

namespace kav {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;

    /// Opens `url` if it is an http or https address; false when refused or
    /// when the platform could not open it.
    bool Open(const std::string& url);

    /// The opener in use (never null).
    static LinkOpener& Current();
    static void SetCurrent(LinkOpener* opener);
    /// An address the game may hand to a browser: http:// or https://, no
    /// spaces or control characters.
    static bool IsWebAddress(const std::string& url);

protected:
    virtual bool OpenWebAddress(const std::string& url) = 0;
};

class LoggedLinks : public LinkOpener {
public:
    std::vector<std::string> opened;

protected:
    bool OpenWebAddress(const std::string& url) override;
};

class BrowserLinks : public LinkOpener {
protected:
    bool OpenWebAddress(const std::string& url) override;
};

}  // namespace kav
