#pragma once
// FightTextContent: the announcer's content — which picture shows each
// moment and which voice says what. Voices come from the sounds folder's
// "voices.json" (its "fields": a clip name, a list of clip names, or a list
// of {text, sound} pairs per announcer field); a missing or broken file is
// logged and leaves the announcer silent, never a crash.

#include "fight/FightPictures.h"

#include <string>
#include <string_view>

namespace kav {

class FightTextController;

namespace FightTextContent {

// The pictures (FightPictures) for each moment.
constexpr const char* ROUND1_PICTURE = FightPictures::ROUND1;
constexpr const char* ROUND2_PICTURE = FightPictures::ROUND2;
constexpr const char* FINAL_ROUND_PICTURE = FightPictures::FINAL_ROUND;
constexpr const char* FIGHT_PICTURE = FightPictures::FIGHT;
constexpr const char* TIME_OUT_PICTURE = FightPictures::TIME_OUT;
constexpr const char* KO_PICTURE = FightPictures::KO;

/// Makes the announcer's pictures findable by name (idempotent).
void RegisterPictures();
/// Sets the announcer's pictures and the voices of the sounds folder's
/// voices.json.
void Apply(FightTextController& controller);
/// The voices of a voices.json text; false (logged, nothing changed) when it
/// does not read. `source` names it in log lines.
bool ApplyVoices(FightTextController& controller, std::string_view json, const std::string& source);

}  // namespace FightTextContent
}  // namespace kav
