#pragma once
// QuestionCards: the cards the question dialog shows beside a purchase
// question, 240 × 320 virtual pixels, built from the catalogue's records:
//   egg card   "EggQuestionCard": the card, the egg's picture and its name
//              (the race's name and the egg's number in the race); a stand-in
//              for the egg card of the selection screens until it exists
//   race card  "RaceQuestionCard": the card, then (its second child) the
//              race's portrait, then the race's name
// Every widget of a card is drawn at `depth` and above within its panel.
// The card is made at the origin of the active scene; the dialog takes it
// over. Main thread only.

namespace kav {

class GameObject;
struct EggGuyData;
struct EggRaceData;

namespace QuestionCards {

GameObject* MakeEggCard(const EggGuyData& egg, int depth);
GameObject* MakeRaceCard(const EggRaceData& race, int depth);

}  // namespace QuestionCards
}  // namespace kav
