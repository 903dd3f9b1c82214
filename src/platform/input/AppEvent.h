#pragma once
// What happens to the application as a whole. The SDL back end reports them
// from the window system; a scripted run can raise them at chosen times.
// The engine reads them each frame from Input::appEvents().

namespace kav {

enum class AppEvent {
    FocusLost,            ///< the window lost keyboard focus: pause, save
    FocusGained,
    WillEnterBackground,  ///< save now; on phones the loop blocks right after
    DidEnterForeground,
    QuitRequested,        ///< the window was closed or the system asked to quit
    LowMemory,
    FileDropped,          ///< a file was dropped on the window: Input::droppedFiles()
};

}  // namespace kav
