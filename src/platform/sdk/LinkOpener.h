#pragma once
// LinkOpener: opens a web page or store page in the device's browser. Only a
// host with a window lets it start a browser (SetOpensBrowser); in headless
// runs and tests every link is logged ("Opening link <url>") and nothing is
// started. The last link asked for is kept for tests and the report.
//
// Main thread only.

#include <string>

namespace kav {

class LinkOpener {
public:
    /// Opens `url` (logged always). False when the browser could not be asked.
    static bool Open(const std::string& url);
    /// The host with a window says so; off by default.
    static void SetOpensBrowser(bool opens);
    static const std::string& LastLink();
    static void ForgetForTests();
};

}  // namespace kav
