/*
 * Keeps the process-wide downloader as a bare pointer and falls back to a function-local default,
 * so Current() is usable before SetCurrent has run.
 */
#include "platform/sdk/ExpansionFiles.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
ExpansionFiles* current = nullptr;
}  // namespace

ExpansionFiles& ExpansionFiles::Current() {
    static NoExpansionFiles fallback;
    return current ? *current : fallback;
}

void ExpansionFiles::SetCurrent(ExpansionFiles* files) { current = files; }

void NoExpansionFiles::FetchOBB() { Log::Info("Expansion files: none on this platform; nothing to fetch"); }

}  // namespace kav
