/*
 * Waits for the store on a helper object that outlives scene changes, then opens it once on the
 * page asked for. Stage only sets this up; the work happens in the helper's per-frame update. For
 * gold and energy the helper goes as soon as the store is open, while for video it stays and keeps
 * tapping the first card until a reward is pending.
 */
#include "app/StoreDemo.h"

#include <algorithm>

#include "core/StoreOpener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "store/AdsManager.h"
#include "store/StoreCardHandler.h"
#include "store/StoreHandler.h"

namespace kav::StoreDemo {

namespace {

class Opener : public Behaviour {
public:
    std::string kind;

protected:
    void Update() override {
        StoreHandler* store = Singleton<StoreHandler>::TryInstance();
        if (!store || !store->started()) return;
        if (!opened_) {
            // Whatever is not "energy" opens the gold page, so "video" lands there too.
            StoreOpener::Open(kind == "energy" ? StoreItemType::EnergyPack : StoreItemType::GoldPack, nullptr, 0);
            opened_ = true;
            if (kind != "video") GameObject::Destroy(gameObject());
            return;
        }
        // The video starts the way a player starts it: a tap on the card,
        // once the desktop video has loaded.
        AdsManager* ads = AdsManager::Instance();
        // Without an ads manager the helper waits another frame; with a reward pending the video
        // is under way and its work is done.
        if (!ads || ads->rewardPending()) {
            if (ads) GameObject::Destroy(gameObject());
            return;
        }
        if (!store->StoreCardList.empty())
            if (StoreCardHandler* card = store->StoreCardList.front().get()) store->HandleRewardedAdsButtonClick(card);
    }

private:
    bool opened_ = false;
};

}  // namespace

const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kinds{"gold", "energy", "video"};
    return kinds;
}

bool Stage(const std::string& kind) {
    const auto& kinds = Kinds();
    // Refused before anything is created, so an unknown kind leaves no helper behind.
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return false;
    GameObject* holder = GameObject::Create("StoreDemo");
    GameObject::DontDestroyOnLoad(holder);
    holder->AddComponent<Opener>()->kind = kind;
    return true;
}

}  // namespace kav::StoreDemo
