#pragma once
// ObjectiveCardLayout: builds the objective cards (ObjectiveCardFiller) and
// the level-up card (MissionCardFiller) for the top bar.
//
// An objective card is CARD_SIZE virtual pixels centred on its object: the
// description at the top left, the progress under it, the reward with its
// icon at the right, the skip button at the bottom right, the daily
// countdown at the bottom left and, for the placeholder, the big countdown
// across the middle. The level-up card is LEVEL_UP_SIZE, hidden and placed
// at MissionCardFiller::CloseY until a level-up shows it.
//
// Both lie on the panel of `parent` at `depth` (< 0: the parent's panel
// depth + 1); destroy them with their parent. Main thread only.

#include <string>

#include "platform/engine/Math.h"

namespace kav {

class GameObject;
class MissionCardFiller;
class ObjectiveCardFiller;

namespace ObjectiveCardLayout {

inline constexpr Vector2 CARD_SIZE{420, 118};
inline constexpr Vector2 LEVEL_UP_SIZE{400, 260};

/// A fresh objective card named `name` (e.g. "ObjFiller1") under `parent` at local `at`.
ObjectiveCardFiller* Build(GameObject* parent, Vector2 at, const std::string& name, int depth = -1);
/// A fresh, hidden level-up card named "LevelUpCard" under `parent`, at
/// local x `x` and height MissionCardFiller::CloseY.
MissionCardFiller* BuildLevelUpCard(GameObject* parent, float x = 0, int depth = -1);

}  // namespace ObjectiveCardLayout
}  // namespace kav
