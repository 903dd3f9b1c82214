#pragma once
// The egg's templates, found by name through Resources<Template>:
//
//   "EggBase"           the fighting egg body: root tagged "Egg" on EGG_LAYER
//                       with a Rigidbody (gravity on), an egg-shaped Collider,
//                       an EggController, the egg's super power side (made by
//                       the power side maker, when one is set) and an
//                       AudioSource; its particle effects; child nodes
//                       "Models/Full" (the fight scene puts the race's full
//                       model here), "Models/Broken" (the broken model,
//                       hidden) and "FlyEffect". The fight scene sets the
//                       mass (the race's Weight) and dresses it.
//   "EggModelFull"      an intact shell: an egg-shaped renderer (the skin is
//                       its material's texture) with the EggRotateController.
//   "EggModelBreaking"  a broken shell: SHELL_PIECES wedge-shaped pieces, each
//                       a rigid body on SHELL_PIECE_LAYER wearing the skin.
//   "EggUserControl"    the player's control component (InputEggController),
//                       attached under the player's egg.
//   "ScatteredCoin"     a coin a broken opponent scatters (pooled) on COIN_LAYER.
//   "EggCrackMark"      the mark a breaking egg leaves where it broke (pooled).
//
// Register() makes them known (idempotent); the game calls it at start.

#include "platform/engine/Math.h"

namespace kav {

class EggSuperPowerState;
class GameObject;
class PhysicsWorld;
struct Template;

namespace EggTemplates {

inline constexpr const char* EGG_BASE = "EggBase";
inline constexpr const char* MODEL_FULL = "EggModelFull";
inline constexpr const char* MODEL_BREAKING = "EggModelBreaking";
inline constexpr const char* USER_CONTROL = "EggUserControl";
/// The computer fighter's component, attached under the opponent's egg.
inline constexpr const char* AI_CONTROL = "EggAIControl";
/// A two-player match's control component: one player's keys, controller and half of the screen.
inline constexpr const char* MULTI_CONTROL = "EggMultiControl";
inline constexpr const char* COIN = "ScatteredCoin";
inline constexpr const char* CRACK_MARK = "EggCrackMark";

/// The particle effects the egg plays (content of the effects file).
inline constexpr const char* JUMP_EFFECT = "jump";
inline constexpr const char* KICK_EFFECT = "kick";
inline constexpr const char* GROUND_HIT_EFFECT = "ground_hit";
inline constexpr const char* EGG_HIT_EFFECT = "egg_hit";
inline constexpr const char* SHELL_PIECES_EFFECT = "shell_pieces";
inline constexpr const char* BOTTOM_KICK_EFFECT = "bottom_kick";
inline constexpr const char* SOUL_ESCAPE_EFFECT = "soul_escape";
inline constexpr const char* HEAD_BLOCK_EFFECT = "head_block";

/// Collision layers of the fight's own objects. The snake power moves an egg
/// from EGG_LAYER to its own layer under the floor and back (11 and 16).
/// Coins keep off the eggs' layer so that they fly through the eggs.
inline constexpr int EGG_LAYER = 11;
inline constexpr int COIN_LAYER = 10;
inline constexpr int SHELL_PIECE_LAYER = 12;

/// The egg's size in world units (its collider and its shell).
inline constexpr float EGG_WIDTH = 1.5f;
inline constexpr float EGG_HEIGHT = 1.9f;
inline constexpr int SHELL_PIECES = 8;
inline constexpr float SHELL_PIECE_MASS = 0.08f;
inline constexpr float COIN_RADIUS = 0.28f;
inline constexpr float COIN_MASS = 0.1f;
/// Drawing order of the egg's shell and of what flies off it.
inline constexpr int SHELL_SORTING_ORDER = 20;

void Register();
/// The coin template (its name is the pool's key).
const Template& Coin();

/// Adds the super power side to a new egg body (on its root object) and
/// returns it. The powers set it when their templates are registered; until
/// then eggs are built without one and fire nothing.
using PowerSideMaker = EggSuperPowerState* (*)(GameObject& egg);
void SetPowerSideMaker(PowerSideMaker maker);
/// Which fight layers meet in `world`: shell pieces and coins land on the
/// floor and walls but pass through the eggs and each other.
void ConfigureLayers(PhysicsWorld& world);

}  // namespace EggTemplates
}  // namespace kav
