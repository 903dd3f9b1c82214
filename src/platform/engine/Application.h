#pragma once
// Application: what the game asks of the device while it runs — a frame
// rate to aim for and whether the screen must stay lit. The game writes
// these; the host reads them every frame and applies them (a windowed run
// caps its frames at the target rate; the window keeps the screen saver
// off while `keepScreenOn` is set). A headless run keeps its own fixed
// frame time whatever is asked.
//
// Main thread only.

namespace kav {

class Application {
public:
    /// Frames per second to aim for; 0 or less: the host's own choice.
    static int targetFrameRate;
    /// Keep the screen from dimming or sleeping.
    static bool keepScreenOn;
    /// Set by a host that never draws nor plays anything (the headless
    /// simulation): work that only feeds the picture may be left undone.
    static bool headless;
    /// The game asked to quit (the quit question's yes); the host ends the
    /// run after this frame.
    static bool quitRequested;
    static void Quit() { quitRequested = true; }
    /// The kind of device the game runs on (the build's; tests may pretend).
    enum class Platform { Desktop, Android, IPhone };
    static Platform platform;
    /// Back to the start values (tests).
    static void Reset();
};

}  // namespace kav
