#pragma once
// GameContent: what the game puts into the engine — its scenes, its
// long-lived managers, the interface drawn over the world, and the report of
// a headless run. One place, so that the game, the tests and the tools start
// the same way.

#include <nlohmann/json.hpp>
#include <string>

namespace kav {

class RenderBackend;

namespace GameContent {

/// Registers every scene of the game (idempotent).
void RegisterScenes();
/// Makes, once per process, the object that holds the long-lived managers.
/// Without `opponentPool` no opponent pool runs and every fight brings an
/// opponent of its own (the headless simulation's matches).
void CreateLongLivedManagers(bool opponentPool = true);
/// The scene a plain start goes to.
std::string StartScene();
/// Start of a frame, after input: the interface takes its touches.
void BeforeUpdate();
/// Draws the interface over the world.
void DrawInterface(RenderBackend& backend);
/// The state of the run, for --report.
nlohmann::json Report();

}  // namespace GameContent
}  // namespace kav
