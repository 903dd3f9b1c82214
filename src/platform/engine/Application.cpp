#include "platform/engine/Application.h"

namespace kav {

int Application::targetFrameRate = 0;
bool Application::keepScreenOn = false;
bool Application::headless = false;
bool Application::quitRequested = false;

void Application::Reset() {
    targetFrameRate = 0;
    keepScreenOn = false;
    headless = false;
    quitRequested = false;
}

}  // namespace kav
