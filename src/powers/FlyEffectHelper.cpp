#include "powers/FlyEffectHelper.h"

#include "platform/sdk/Device.h"

namespace kav {

namespace {
constexpr int LOW_END_MEMORY_MB = 900;
}

bool FlyEffectHelper::IsLowEndDevice() { return Device::SystemMemoryMB() < LOW_END_MEMORY_MB; }

}  // namespace kav
