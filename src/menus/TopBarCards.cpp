#include "menus/TopBarCards.h"

#include "objectives/ObjectiveHolder.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"

namespace kav::TopBarCards {

void Fill(GameObject* card, const ObjectiveHolder& objective) {
    if (!card) return;
    Log::Info("Top bar: card {} has no objective card widget yet for level {}", card->name, objective.LevelStarted);
}

void PlayLevelUp(GameObject* card, const ObjectiveHolder& finishedLevel, TopBarGuiHandler*) {
    if (!card) return;
    Log::Info("Top bar: card {} has no level-up widget yet for level {}", card->name, finishedLevel.LevelStarted);
}

}  // namespace kav::TopBarCards
