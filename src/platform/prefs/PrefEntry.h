#pragma once
// One named value as a store lists it (the prefs tool, tests).

#include "platform/prefs/PrefValue.h"

#include <string>

namespace kav {

struct PrefEntry {
    std::string name;
    PrefValue value;

    bool operator==(const PrefEntry&) const = default;
};

}  // namespace kav
