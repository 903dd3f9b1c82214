#pragma once
// ArenaBuilder: makes the objects of an arena scene from its layout — the
// camera and the versus camera, the painted layers and props (tinted by the
// arena's light), the floor tagged "Ground", the side walls tagged
// "Border", the two spawn points, and the fight's own objects: the match
// manager and the fight scene manager (GameManager) wired to the spawn
// points, the cameras and the same-egg tint — and, when the menus have
// registered them, the end-of-match screen and the pause
// (MatchManager::ShowScreensAfterMatch).
//
// Runs as the scene's builder, with the new scene active.

namespace kav {

class Scene;
struct ArenaLayout;

namespace ArenaBuilder {

/// Names of the objects other parts of the fight look for.
inline constexpr const char* MAIN_CAMERA = "Main Camera";
inline constexpr const char* VERSUS_CAMERA = "Versus Camera";
inline constexpr const char* FLOOR = "Ground";
inline constexpr const char* SPAWN_POINT_1 = "SpawnPoint1";
inline constexpr const char* SPAWN_POINT_2 = "SpawnPoint2";

void Build(Scene& scene, const ArenaLayout& layout);

}  // namespace ArenaBuilder
}  // namespace kav
