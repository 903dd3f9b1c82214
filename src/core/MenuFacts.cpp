/*
 * Gives the menu's shared flag and event their storage and starting values.
 */
#include "core/MenuFacts.h"

namespace kav {

bool MenuFacts::FirstTimeMenu = true;
GameEvent MenuFacts::CoolDownHappened;

}  // namespace kav
