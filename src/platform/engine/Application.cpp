/*
 * Holds the process-wide settings shared by game and host, with start values that Reset() repeats
 * and must be kept in step with.
 */
#include "platform/engine/Application.h"

namespace kav {

int Application::targetFrameRate = 0;
bool Application::keepScreenOn = false;
bool Application::headless = false;
bool Application::quitRequested = false;

namespace {
// Fixed at build time and used by Reset() to undo a pretended platform. Apple builds without the
// iPhone macro count as Desktop.
constexpr Application::Platform BUILT_FOR =
#if defined(__ANDROID__)
    Application::Platform::Android;
#elif defined(__APPLE__) && defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
    Application::Platform::IPhone;
#else
    Application::Platform::Desktop;
#endif
}  // namespace
Application::Platform Application::platform = BUILT_FOR;

void Application::Reset() {
    targetFrameRate = 0;
    keepScreenOn = false;
    headless = false;
    quitRequested = false;
    platform = BUILT_FOR;
}

}  // namespace kav
