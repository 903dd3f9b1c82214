#pragma once
// TopBarCards: how the top bar hands objectives to its card widgets (the
// three objective cards and the level-up card). A card object without its
// card behaviour is logged and skipped.

namespace kav {

class GameObject;
class TopBarGuiHandler;
struct ObjectiveHolder;

namespace TopBarCards {

/// Shows `objective` on the objective card `card`.
void Fill(GameObject* card, const ObjectiveHolder& objective);
/// Starts the level-up sequence of the level-up card `card`.
void PlayLevelUp(GameObject* card, const ObjectiveHolder& finishedLevel, TopBarGuiHandler* bar);
/// True while the level-up card `card` is on screen (or has level-ups waiting).
bool LevelUpShowing(const GameObject* card);

}  // namespace TopBarCards

}  // namespace kav
