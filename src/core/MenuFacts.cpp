#include "core/MenuFacts.h"

namespace kav {

bool MenuFacts::FirstTimeMenu = true;

}  // namespace kav
