#pragma once
// FightTextContent: the announcer's content — which picture shows each
// moment, which voice says what, and the texts shown with the voices.
//
// Voices come from the sounds folder's "voices.json" (its "fields": a clip
// name, a list of clip names, or a list of {key, sound} pairs per announcer
// field); a missing or broken file is logged and leaves the announcer silent,
// never a crash. A pair's text is the localisation table's text for its key
// in the list's own language (ComboTextPairList, ComboTextPairListBad and
// SuperPowerSoundsEnglish in English; ComboTextPairListTR and
// SuperPowerSoundsTurkish in Turkish), so each voice is shown with what it
// says. Load the table first.

#include "fight/FightPictures.h"

#include <string>
#include <string_view>
#include <vector>

namespace kav {

class FightTextController;

namespace FightTextContent {

// The picture kinds (FightPictures) for each moment.
constexpr const char* ROUND1_PICTURE = FightPictures::ROUND1;
constexpr const char* ROUND2_PICTURE = FightPictures::ROUND2;
constexpr const char* FINAL_ROUND_PICTURE = FightPictures::FINAL_ROUND;
constexpr const char* FIGHT_PICTURE = FightPictures::FIGHT;
constexpr const char* TIME_OUT_PICTURE = FightPictures::TIME_OUT;
constexpr const char* KO_PICTURE = FightPictures::KO;

/// Makes the announcer's pictures findable by name, in every language
/// (idempotent).
void RegisterPictures();
/// Sets the announcer's pictures (and the fight-start quad's, when it has one)
/// in the language in use, and the voices of the sounds folder's voices.json.
/// Called when an arena is built, so each round shows the language in use.
void Apply(FightTextController& controller);
/// The voices of a voices.json text; false (logged, nothing changed) when it
/// does not read. `source` names it in log lines.
bool ApplyVoices(FightTextController& controller, std::string_view json, const std::string& source);

/// Every localisation key of the texts the fight shows: the announcer's own,
/// its pictures', the keys of the voices file's pairs, the combo text's and
/// the super button's. For the check that the table has them all.
std::vector<std::string> TextKeys();

}  // namespace FightTextContent
}  // namespace kav
