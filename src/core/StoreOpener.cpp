/*
 * Keeps one non-owning pointer to the store's implementation and forwards page requests to it.
 */
#include "core/StoreOpener.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
StoreOpener* installed = nullptr;
}

StoreOpener* StoreOpener::Current() { return installed; }

void StoreOpener::Install(StoreOpener* opener) { installed = opener; }

void StoreOpener::Uninstall(StoreOpener* opener) {
    if (installed == opener) installed = nullptr;
}

void StoreOpener::Open(StoreItemType storeType, Closed callback, int AmonthNeeded) {
    if (!installed) {
        Log::Warn("There is no store to open (page {}, {} needed)", static_cast<int>(storeType), AmonthNeeded);
        // The callback is dropped without being called, so a caller must not depend on hearing
        // back.
        return;
    }
    installed->InitWithType(storeType, std::move(callback), AmonthNeeded);
}

}  // namespace kav
