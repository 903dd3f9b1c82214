/*
 * Defines the shared clock values with their start state. Reset writes the same values again, so a
 * default changed in one list must be changed in the other too.
 */
#include "platform/engine/Time.h"

namespace kav {

float Time::time = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
unsigned Time::frameCount = 0;
bool Time::inFixedStep = false;

void Time::Reset() {
    time = deltaTime = unscaledDeltaTime = unscaledTime = 0;
    realtimeSinceStartup = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace kav
