/*
 * Lets flight trails ask StoreManager whether the device is low-end.
 */
#include "powers/FlyEffectHelper.h"

#include "store/StoreManager.h"

namespace kav {

bool FlyEffectHelper::IsLowEndDevice() { return StoreManager::IsLowEndDevice(); }

}  // namespace kav
