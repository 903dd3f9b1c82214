#pragma once
// Input from a script or a test instead of a window: headless runs, balance
// runs and the fight harness drive the game with it.
//
// Script grammar: one event per line, "TIME VERB ARGS".
//   TIME    game seconds (>= 0) at which the event happens. Lines need not be
//           in order; events of equal time keep the order of the file.
//   X Y     fractions of the screen: x from the LEFT edge (0) to the right
//           edge (1), y from the BOTTOM edge (0) to the top edge (1).
//   FINGER  optional finger id, a whole number >= 0 (0 is the mouse's
//           finger); down, move, up and cancel default to 1, and tap to the
//           lowest id not held at that moment.
//   Blank lines are ignored, and so is everything from '#' to the line's end.
//
//   4.0 tap 0.75 0.5 [FINGER]   a touch that begins at 4.0 and ends on the next frame
//   4.0 tap @SuperButton [FINGER]  the same, on the centre of the interface's
//                               widget of that name as it stands at 4.0 (the
//                               name is one word, after '@'; see below)
//   4.0 down 0.2 0.5 [FINGER]   a finger touches down and stays
//   4.1 move 0.3 0.5 [FINGER]   the held finger moves
//   4.3 up [FINGER]             the held finger lifts where it is
//   4.3 cancel [FINGER]         the held finger is canceled (as when focus is lost)
//   6.0 key space               press and release (down at 6.0, up on the next frame)
//   6.0 keydown left            hold a key ...
//   6.5 keyup left              ... and let it go
//   7.0 stick -0.8 [PAD]        a controller stick's horizontal value, -1 .. 1
//   7.0 button a [PAD]          press and release a controller button (pad 0 by default)
//   7.0 buttondown y [PAD]      hold a controller button ...
//   7.5 buttonup y [PAD]        ... and let it go
//   7.5 text "Ayşe"             the keyboard types that text (UTF-8; \" is a
//                               quote, \\ a backslash; '#' inside is text)
//   7.6 drop "/tmp/me.png"      a file is dropped on the window
//   8.0 focuslost | focusgained | background | foreground | quit
//
//   Key names: space, escape (or esc, back), return (or enter), backspace,
//   tab, left, right, up, down, f1 .. f12, a .. z, 0 .. 9. Button names: a,
//   b, x, y, back, start, dpleft, dpright, dpup, dpdown, lshoulder,
//   rshoulder. PAD is a controller slot, 0 .. 3.
//
// A line that does not read is logged with its line number and text and makes
// Parse/LoadFile return false (the caller decides to stop); the other lines
// are still taken.
//
// Named taps: the script knows no interface. When a `tap @Name` is due it asks
// the resolver the caller installed (SetNameResolver) where that name is on
// the screen. A name that cannot be tapped then (unknown, hidden, disabled:
// the resolver says why) is logged with its line, nothing of it is delivered,
// and the script stops: failed() turns true, failure() holds the message and
// no later event is delivered (the host ends the run with status 2). With no
// resolver every named tap fails so.
//
// Positions become pixels when the event is delivered, from the screen size
// in Input at that moment. Main thread only.

#include "platform/input/AppEvent.h"
#include "platform/input/InputSource.h"
#include "platform/input/Key.h"
#include "platform/input/PadButton.h"
#include "platform/input/TapTarget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class ScriptedInput : public InputSource {
public:
    static constexpr int AUTO_FINGER = -1;
    /// The largest script file LoadFile reads (bytes).
    static constexpr std::uint64_t MAX_SCRIPT_BYTES = 16u << 20;
    /// Turns a widget's name into where to touch it, now.
    using NameResolver = std::function<TapTarget(std::string_view name)>;

    /// Reads a script file (the grammar above). False when the file cannot be
    /// read or any line is bad.
    bool LoadFile(const std::string& path);
    /// Reads script text; `sourceName` names it in log lines.
    bool Parse(std::string_view text, std::string_view sourceName = "input script");

    // Injection for tests: each event happens at the next Poll, before the
    // script events due then, in the order of the calls. Positions are
    // fractions of the screen as in the script.
    void Tap(float x, float y, int finger = AUTO_FINGER);
    void Down(float x, float y, int finger = 1);
    void Move(float x, float y, int finger = 1);
    void Up(int finger = 1);
    void Cancel(int finger = 1);
    void PressKey(Key key);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Stick(float value);
    /// The keyboard types `utf8`.
    void Type(std::string utf8);
    /// A file is dropped on the window.
    void DropFile(std::string path);
    void Send(AppEvent event);
    /// A tap on the named widget, resolved at the next Poll.
    void TapNamed(std::string name, int finger = AUTO_FINGER);

    /// How `tap @Name` finds its widget (installed by the app or a test).
    void SetNameResolver(NameResolver resolver) { resolver_ = std::move(resolver); }
    /// A named tap could not be made; nothing more is delivered.
    bool failed() const { return !failure_.empty(); }
    /// The message of that failure (empty while none).
    const std::string& failure() const { return failure_; }

    /// True when every scripted and injected event has been delivered.
    bool Finished() const { return next_ >= entries_.size() && immediate_.empty(); }
    /// Game time of the last scripted event, 0 with none.
    double LastEventTime() const;
    /// Scripted events not yet delivered.
    size_t PendingCount() const { return entries_.size() - next_ + immediate_.size(); }

    void Poll(InputQueue& queue, double gameTime) override;

private:
    enum class Verb { Tap, TapNamed, Down, Move, Up, Cancel, Key, KeyDown, KeyUp, Stick, Button, ButtonDown, ButtonUp, App, Text, Drop };
    struct Entry {
        double time = 0;
        Verb verb = Verb::Tap;
        float x = 0, y = 0;
        int finger = AUTO_FINGER;
        kav::Key key = kav::Key::Unknown;
        float value = 0;
        int pad = 0;
        PadButton padButton = PadButton::Unknown;
        AppEvent app = AppEvent::FocusLost;
        std::string name;  ///< TapNamed: the widget's name; Text: the text; Drop: the path
        int line = 0;      ///< in the script; 0 for an injected event
    };
    struct Held {
        int finger;
        float x, y;
    };

    /// Reads one non-blank line; on failure `why` says what is wrong.
    static bool ParseLine(std::string_view line, Entry& out, std::string& why);
    void Deliver(const Entry& e, InputQueue& queue);
    void DeliverTap(int finger, Vector2 at, InputQueue& queue);
    void Fail(const Entry& e, std::string_view problem);
    Held* FindHeld(int finger);
    int FreeFinger() const;

    std::vector<Entry> entries_;   // sorted by time from next_ on
    size_t next_ = 0;
    std::vector<Entry> immediate_;
    std::vector<Held> held_;
    std::vector<int> releasedThisPoll_;
    NameResolver resolver_;
    std::string failure_;
};

}  // namespace kav
