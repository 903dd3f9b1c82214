#pragma once
// ArenaEffects: the supporting cast of an arena scene, added by the arena's
// builder once the cameras, the layers and the HUD exist — the fight
// camera's follower on the main camera, the effect manager wired to the
// HUD's versus bar and bar-full glows (and its speed line, kept on the
// camera), the arena's sounds and weather, and the combo counter with one
// combo text over each side of the screen (the player's egg starts on the
// screen's left).
//
// Runs as part of the scene's builder, with the new scene active.

namespace kav {

class GameObject;
class GameManager;
struct ArenaLayout;

namespace ArenaEffects {

void Build(const ArenaLayout& layout, GameObject& mainCamera, GameObject* hudRoot, GameManager& fight);

}  // namespace ArenaEffects
}  // namespace kav
