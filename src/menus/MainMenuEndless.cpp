// The main menu's way into the endless mode: free once more than a day has
// passed since the last run, otherwise 3 energy after a question; the paid
// entry sends three energy coins flying to the button.

#include "core/GameClock.h"
#include "core/Localization.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/CoinFlyAnimator.h"
#include "menus/MainMenuHandler.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/YesNoHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRoot.h"
#include "services/AnalyticsManager.h"

namespace kav {

namespace {
// The coins land around the button: up to these canvas units off its centre.
constexpr float LANDING_SPREAD_X = 40, LANDING_SPREAD_Y = 10;
}  // namespace

void MainMenuHandler::EndlessEntry() {
    // Its coins are flying: a second tap neither asks nor charges again.
    if (endlessStarting_) return;
    if (EndlessIsFree) {
        StartCoroutine(EndlessStart(false));
        return;
    }
    if (UserManager::EnergyCount() < ENDLESS_PRICE) {
        StoreOpener::Open(StoreItemType::EnergyPack, nullptr, ENDLESS_PRICE);
        return;
    }
    YesNoHandle* question = Singleton<YesNoHandle>::Instance();
    if (!question) return;
    const Ref<MainMenuHandler> self(this);
    question->AskQuestion(Localization::Get(ENDLESS_QUESTION_KEY), [self](bool yes) {
        MainMenuHandler* menu = self.get();
        // The answer comes a frame later: the wallet is checked again then.
        if (!yes || !menu || menu->endlessStarting_ || UserManager::EnergyCount() < ENDLESS_PRICE) return;
        UserManager::SetEnergyCount(UserManager::EnergyCount() - ENDLESS_PRICE);
        menu->StartCoroutine(menu->EndlessStart(true));
    });
    question->SetPrice(ENDLESS_PRICE, true);
}

Routine MainMenuHandler::EndlessStart(bool withCoinEffect) {
    endlessStarting_ = true;
    if (withCoinEffect) {
        for (int i = 0; i < ENDLESS_COIN_COUNT; ++i) {
            if (i > 0) co_await Wait(ENDLESS_COIN_SPACING);
            SendEnergyCoin();
        }
        co_await Wait(ENDLESS_COIN_WAIT);
    }
    Prefs::Encrypted().SetLong(LAST_ENDLESS_TIME_KEY, GameClock::GetEpochTime());
    Prefs::Encrypted().Save();
    EndlessIsFree = false;
    UpdateEndlessTags();
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    GoToState(MenuStages::RaceSelect);
    AnalyticsManager::AddCredit("Button:PlayEndless");
    Analytics::Current().Progression(Analytics::ProgressionStatus::Start, "Endless Fight Started");
    endlessStarting_ = false;
}

void MainMenuHandler::SendEnergyCoin() {
    UiButton* button = PlayEndless.get();
    GameObject* layer = CoinLayer.get();
    if (!button || !layer) return;
    const Vector2 at = UiRoot::ToCanvas(button->gameObject()->transform);
    const Vector2 to{at.x + Random::Range(-LANDING_SPREAD_X, LANDING_SPREAD_X),
                     at.y + Random::Range(-LANDING_SPREAD_Y, LANDING_SPREAD_Y)};
    CoinFlyAnimator::Send(CoinFlyAnimator::EnergyCoin(), TopBarGuiHandler::EnergyFlyEnd(), to, &layer->transform);
}

}  // namespace kav
