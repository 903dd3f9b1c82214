#pragma once
// What input sources hand to Input between two frames: raw input events and
// application events, each list in the order they happened.

#include "platform/input/AppEvent.h"
#include "platform/input/InputEvent.h"

#include <string>
#include <vector>

namespace kav {

struct InputQueue {
    std::vector<InputEvent> events;
    std::vector<AppEvent> appEvents;
    /// Paths of the files dropped on the window, one per AppEvent::FileDropped.
    std::vector<std::string> droppedFiles;

    void Push(const InputEvent& e) { events.push_back(e); }
    void Push(AppEvent e) { appEvents.push_back(e); }
    void PushDroppedFile(std::string path) {
        appEvents.push_back(AppEvent::FileDropped);
        droppedFiles.push_back(std::move(path));
    }
};

}  // namespace kav
