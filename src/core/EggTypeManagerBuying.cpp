// Buying eggs and races with gold.

#include "core/EggTypeManager.h"

#include "core/EggPurchaseReport.h"
#include "core/PurchaseQuestions.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/prefs/Prefs.h"

namespace kav {

namespace {

void Tell(const EggTypeManager::Bought& callback, bool bought) {
    if (callback) callback(bought);
}

// Sends the player to the gold page when `price` is more than they have;
// true when they can pay.
bool CanPayOrOpenStore(std::int32_t price) {
    const std::int32_t gold = UserManager::GoldCount();
    if (gold >= price) return true;
    StoreOpener::Open(StoreItemType::GoldPack, nullptr, SaturatingSub(price, gold));
    return false;
}

// A purchase with its checks, shared by eggs and races: `owned` reads the
// item's flag now, `buy` buys it unchecked.
struct Purchase {
    std::int32_t price;
    std::function<bool()> owned;
    std::function<void()> buy;
};

// The checks at the moment of paying: the price against the gold, and the
// item not owned already (a second tap, another screen). An item owned is
// not charged again and counts as bought.
bool PayNow(const Purchase& purchase, const char* what) {
    if (purchase.owned()) {
        Log::Info("Buying {}: already owned, nothing charged", what);
        return true;
    }
    if (!CanPayOrOpenStore(purchase.price)) return false;
    purchase.buy();
    return true;
}

void Buy(Purchase purchase, bool ShowQuestion, EggTypeManager::Bought callback, const char* what,
         const std::function<void(PurchaseQuestions&, PurchaseQuestions::Answer)>& ask) {
    if (!CanPayOrOpenStore(purchase.price)) {
        Tell(callback, false);
        return;
    }
    if (!ShowQuestion) {
        Tell(callback, PayNow(purchase, what));
        return;
    }
    PurchaseQuestions* questions = PurchaseQuestions::Current();
    if (!questions) {
        Log::Error("Buying {}: there is no question dialog to confirm it", what);
        Tell(callback, false);
        return;
    }
    ask(*questions, [purchase = std::move(purchase), callback = std::move(callback), what](bool yes) {
        // Time passed while the question was up: gold may have been spent
        // and the item bought elsewhere.
        Tell(callback, yes && PayNow(purchase, what));
    });
}

}  // namespace

void EggTypeManager::BuyEggCard(EggGuyData* egg, bool ShowQuestion, Bought callback) {
    if (!egg || !egg->Race) {
        Log::Error("BuyEggCard: no egg given");
        Tell(callback, false);
        return;
    }
    Purchase purchase{egg->Price, [egg] { return egg->isBought(); }, [egg] { HandleBuyNowEgg(egg); }};
    Buy(std::move(purchase), ShowQuestion, std::move(callback), "an egg",
        [egg](PurchaseQuestions& q, PurchaseQuestions::Answer answer) { q.AskBuyCardQuestion(egg, std::move(answer)); });
}

void EggTypeManager::BuyEggRace(EggRaceData* race, bool ShowQuestion, Bought callback) {
    if (!race || race->GuyList.empty()) {
        Log::Error("BuyEggRace: no race given");
        Tell(callback, false);
        return;
    }
    Purchase purchase{race->Price, [race] { return race->isBought(); }, [race] { HandleBuyNowRace(race); }};
    Buy(std::move(purchase), ShowQuestion, std::move(callback), "a race",
        [race](PurchaseQuestions& q, PurchaseQuestions::Answer answer) { q.AskBuyRaceQuestion(race, std::move(answer)); });
}

void EggTypeManager::HandleBuyNowEgg(EggGuyData* egg) {
    if (!egg || !egg->Race) {
        Log::Error("HandleBuyNowEgg: no egg given");
        return;
    }
    EggPurchaseReport::SendEggPurchase(*egg);
    // Paid first, owned after, and one save for both: a game killed before
    // the save keeps the gold and not the egg, never the egg without paying.
    UserManager::SetGoldCount(SaturatingSub(UserManager::GoldCount(), egg->Price));
    UserManager::SetChoosenEggGuy(egg);
    egg->SetIsBought(true);
    EggUnlocked.Raise();
}

void EggTypeManager::HandleBuyNowRace(EggRaceData* race) {
    if (!race || race->GuyList.empty()) {
        Log::Error("HandleBuyNowRace: no race given");
        return;
    }
    UserManager::SetGoldCount(SaturatingSub(UserManager::GoldCount(), race->Price));
    race->SetLastChoosenGuyIndex(0);
    UserManager::SetChoosenEggGuy(&race->GuyList.front());
    race->SetIsBought(true);
    RaceUnlocked.Raise();
}

}  // namespace kav
