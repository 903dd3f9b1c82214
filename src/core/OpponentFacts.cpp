/*
 * Keeps the chosen opponent in static members that Choose writes and Forget resets. The egg is a
 * raw pointer, so a Ref to its catalogue is kept beside it, and OpponentEggGuy gives the egg only
 * while that reference holds.
 */
#include "core/OpponentFacts.h"

#include "core/EggTypeManager.h"

namespace kav {

bool OpponentFacts::chosen = false;
bool OpponentFacts::chosenForNextMatch_ = false;
float OpponentFacts::Difficulty = 0;
std::string OpponentFacts::FirstName;
std::string OpponentFacts::ProfilePic;
std::string OpponentFacts::EndlessProfilePic;
GameEvent OpponentFacts::MatchOpponentWanted;
EggGuyData* OpponentFacts::egg_ = nullptr;
Ref<EggTypeManager> OpponentFacts::catalogue_;

EggGuyData* OpponentFacts::OpponentEggGuy() { return chosen && catalogue_ && egg_ ? egg_ : nullptr; }

void OpponentFacts::Choose(EggGuyData* egg, float difficulty, std::string firstName, std::string picture) {
    // EndlessProfilePic and the next-match mark are not touched here; they are set separately and
    // cleared by Forget.
    chosen = true;
    egg_ = egg;
    catalogue_ = Ref<EggTypeManager>(EggTypeManager::TryInstance());
    Difficulty = difficulty;
    FirstName = std::move(firstName);
    ProfilePic = std::move(picture);
}

void OpponentFacts::ChosenForNextMatch() { chosenForNextMatch_ = true; }

bool OpponentFacts::TakeChosenForNextMatch() {
    // Reading also clears the mark, so it serves one match: a second call gives false until
    // ChosenForNextMatch runs again.
    const bool was = chosenForNextMatch_;
    chosenForNextMatch_ = false;
    return was;
}

void OpponentFacts::Forget() {
    chosen = false;
    chosenForNextMatch_ = false;
    egg_ = nullptr;
    catalogue_ = {};
    Difficulty = 0;
    FirstName.clear();
    ProfilePic.clear();
    EndlessProfilePic.clear();
}

}  // namespace kav
