#pragma once
// ParticleEffectReader: reads the effects file (assets/effects.json) into
// particle settings, without touching the engine — what ParticleEffects
// loads and what the fuzz target feeds with broken input.
//
// The text is an object {"effects": {name: systems}}, where systems is one
// system object, a list of them, or {"systems": [...]}. A field with a bad
// value is reported as "<source>: effect \"<name>\": bad <field> (<value>);
// default kept" and left at its default; an effect with no readable system
// is reported and skipped. Text over 1 MiB, or not an object with
// "effects", gives nothing (logged). Never throws.

#include "platform/render/ParticleSettings.h"

#include <string>
#include <utility>
#include <vector>

namespace kav {

class ParticleEffectReader {
public:
    using Effects = std::vector<std::pair<std::string, std::vector<ParticleSettings>>>;
    static Effects Read(const std::string& text, const std::string& sourceName);
};

}  // namespace kav
