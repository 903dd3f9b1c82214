#include "platform/engine/Application.h"

namespace kav {

int Application::targetFrameRate = 0;
bool Application::keepScreenOn = false;

void Application::Reset() {
    targetFrameRate = 0;
    keepScreenOn = false;
}

}  // namespace kav
