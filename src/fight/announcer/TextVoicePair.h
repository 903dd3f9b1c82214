#pragma once
// TextVoicePair: one line of the announcer — a text shown as it is (not a
// localisation key) and the voice clip that says it (a clip name; empty:
// no voice).

#include <string>

namespace kav {

struct TextVoicePair {
    std::string Text;
    std::string Sound;
};

}  // namespace kav
