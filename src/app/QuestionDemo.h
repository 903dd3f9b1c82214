#pragma once
// QuestionDemo: a developer's way to look at the question dialog — `--ask
// KIND` puts a question up in the first scene as soon as its dialog is
// there, so a screenshot can show it:
//   egg    the egg purchase question (the second chicken egg) with its card
//   race   the race purchase question (the duck) with its portrait
//   price  the egg purchase question with the price line under it
//   energy a plain question with an energy price and no card
//   exit   the exit-match question with its countdown
//   ok     the notice after an exit countdown ran out (a single Ok)
// The answer is only logged; nothing is bought.

#include <string>
#include <vector>

namespace kav::QuestionDemo {

/// The kinds --ask takes.
const std::vector<std::string>& Kinds();
/// Arranges for the question of `kind` to be asked (a kind not in Kinds()
/// is refused: false).
bool Stage(const std::string& kind);

}  // namespace kav::QuestionDemo
