#pragma once
// StoreOpener: how the game below the store opens the store screen on one of
// its pages — a purchase short of gold sends the player to the gold page.
// The store installs its implementation when it starts and removes it when
// it goes; with none installed, Open logs and does nothing.
//
// Main thread only.

#include <functional>

#include "core/StoreItemType.h"

namespace kav {

class StoreOpener {
public:
    using Closed = std::function<void(bool)>;

    virtual ~StoreOpener() = default;

    /// Opens the store on the energy page (EnergyPack) or the gold page
    /// (GoldPack). `AmonthNeeded` is how much of the page's currency the
    /// player lacks. `callback` (may be none) learns when the player closes
    /// the store. A call while the store is open closes it instead.
    virtual void InitWithType(StoreItemType storeType, Closed callback, int AmonthNeeded) = 0;

    /// The installed store, or null.
    static StoreOpener* Current();
    /// Installs `opener` (not owned; null removes it). Uninstall only removes
    /// `opener` if it is still the one installed.
    static void Install(StoreOpener* opener);
    static void Uninstall(StoreOpener* opener);
    /// Opens the installed store, or logs that there is none.
    static void Open(StoreItemType storeType, Closed callback, int AmonthNeeded);
};

}  // namespace kav
