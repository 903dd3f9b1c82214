#include "platform/sdk/Haptics.h"

#include <algorithm>

namespace kav {

HapticsDevice::~HapticsDevice() = default;

namespace {
SilentHaptics silent;
HapticsDevice* current = &silent;
}  // namespace

namespace Haptics {
void SetDevice(HapticsDevice* device) { current = device ? device : &silent; }
HapticsDevice& Device() { return *current; }
}  // namespace Haptics

}  // namespace kav
