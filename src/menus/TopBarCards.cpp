/*
 * Looks up the filler component on a card object and passes the objective to it, so the bar can
 * work with plain GameObjects. A null card is skipped without a log line.
 */
#include "menus/TopBarCards.h"

#include "menus/MissionCardFiller.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/TopBarTabHost.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace kav::TopBarCards {

void Fill(GameObject* card, const ObjectiveHolder& objective) {
    if (!card) return;
    ObjectiveCardFiller* filler = card->GetComponent<ObjectiveCardFiller>();
    if (!filler) {
        Log::Warn("Top bar: card {} is not an objective card", card->name);
        return;
    }
    filler->SetObjective(&objective);
}

void PlayLevelUp(GameObject* card, const ObjectiveHolder& finishedLevel, TopBarGuiHandler* bar) {
    if (!card) return;
    MissionCardFiller* filler = card->GetComponent<MissionCardFiller>();
    if (!filler) {
        Log::Warn("Top bar: card {} is not the level-up card", card->name);
        return;
    }
    filler->PlayLevelUpSequence(finishedLevel, TopBarTabHost::Of(bar));
}

// A null card or one without a MissionCardFiller counts as not showing, with no warning, so
// OpenObjectivesTab is not blocked in a layout that has no level-up card.
bool LevelUpShowing(const GameObject* card) {
    const MissionCardFiller* filler = card ? card->GetComponent<MissionCardFiller>() : nullptr;
    return filler && filler->IsShowing();
}

}  // namespace kav::TopBarCards
