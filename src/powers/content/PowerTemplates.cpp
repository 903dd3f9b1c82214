#include "powers/content/PowerTemplates.h"

namespace kav::PowerTemplates {

void RegisterPowerTemplates() {
    RegisterFlyTrailTemplates();
}

}  // namespace kav::PowerTemplates
