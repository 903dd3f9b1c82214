#pragma once
// EggCardLayout: builds the egg card's widget tree (EggCardHandler), 230 ×
// 320 virtual pixels, centred on its object: the painted card, the egg on its
// stand in the upper half, the three stat bars, the heat bar and, at the
// bottom, the price (buyable), the heat countdown (bought) or the lock with
// the level needed (locked).
//
// The card has a panel of its own, so it draws as one piece above what it
// lies on: its depth is the panel it lies on plus one unless given. Inside a
// clipping scroll view it is cut to the view like the view's own widgets.
//
// Two ways to get a card:
//   Build   a fresh card under `parent` (destroy it with its parent);
//   Spawn   a card of the pooled template "EggCardPref" (RegisterTemplate,
//           called once by the game's content), returned with Recycle. A
//           spawned card is reset to the look of a fresh one before it is
//           handed out: fill it again with InitWithEgg.
//
// Main thread only.

#include "platform/engine/Math.h"

namespace kav {

class EggCardHandler;
class GameObject;

namespace EggCardLayout {

inline constexpr const char* TEMPLATE_NAME = "EggCardPref";
inline constexpr Vector2 CARD_SIZE{230, 320};
/// Where the come-in movement starts, below the card's place.
inline constexpr float COME_IN_DROP = 420;
inline constexpr float COME_IN_SECONDS = 0.6f;

/// A fresh card under `parent` at local `at`; `depth` < 0: the parent's
/// panel depth + 1.
EggCardHandler* Build(GameObject* parent, Vector2 at, int depth = -1);
/// Registers the "EggCardPref" template and its pool (idempotent).
void RegisterTemplate();
/// A card from the pool under `parent` at local `at` (see Build for depth).
EggCardHandler* Spawn(GameObject* parent, Vector2 at, int depth = -1);
/// Returns a spawned card to the pool (a built one is destroyed).
void Recycle(EggCardHandler* card);
/// Sets the depth of the card's own panel.
void SetDepth(EggCardHandler* card, int depth);

}  // namespace EggCardLayout
}  // namespace kav
