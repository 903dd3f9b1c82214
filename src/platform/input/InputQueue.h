#pragma once
// What input sources hand to Input between two frames: raw input events and
// application events, each list in the order they happened.

#include "platform/input/AppEvent.h"
#include "platform/input/InputEvent.h"

#include <vector>

namespace kav {

struct InputQueue {
    std::vector<InputEvent> events;
    std::vector<AppEvent> appEvents;

    void Push(const InputEvent& e) { events.push_back(e); }
    void Push(AppEvent e) { appEvents.push_back(e); }
};

}  // namespace kav
