#pragma once
// ParticleEffects: the game's particle effects as content. Each effect of
// assets/effects.json is a template of one or more particle systems (the
// first on the root object, the rest on children at their offsets) named by
// its key ("fx/jump", "fx/ground_hit", ...). Effects are spawned from the
// engine's pools:
//
//     ParticleEffects::Spawn("fx/egg_hit", point);   // plays; back to its pool when done
//     GameObject* rain = ParticleEffects::Spawn("fx/rain", {0, 8, 14}, camera, false);
//
// A one-shot effect (no looping system) spawned this way returns to its pool
// when it has finished; a looping one stays until the caller recycles it.
// The library reads the default file on first use; content that breaks a
// rule (an unknown field value, a bad colour) is reported with the file and
// the effect and the value is skipped, never a crash.
//
// Main thread only.

#include "platform/engine/Math.h"
#include "platform/render/ParticleSettings.h"

#include <string>
#include <vector>

namespace kav {

class GameObject;
class Transform;
struct Template;

namespace ParticleEffects {

/// The effects file the library reads by default.
std::string DefaultFile();
/// Reads effects from a JSON file (or text) and adds or replaces them;
/// returns how many were read.
int LoadFile(const std::string& path);
int LoadText(const std::string& text, const std::string& sourceName);
/// The template of that effect (the default file is read on first use);
/// null, logged once, when there is none.
const Template* Find(const std::string& name);
/// The settings of that effect's systems (empty when there is none).
std::vector<ParticleSettings> Systems(const std::string& name);
/// Takes the effect from its pool at `position` (under `parent`, at local
/// `position`, when given) and plays it unless `play` is false. Null when
/// there is no such effect.
GameObject* Spawn(const std::string& name, Vector3 position, Transform* parent = nullptr, bool play = true);
/// Every effect's name, sorted.
std::vector<std::string> Names();
void ClearForTests();

}  // namespace ParticleEffects
}  // namespace kav
