/*
 * Turns a text script, or calls made by a test, into input events pushed to an InputQueue at
 * chosen game times. Parse splits the text into lines and ParseLine turns one into an Entry; good
 * entries wait in entries_, sorted from next_ on, while the injection methods put the same kind of
 * Entry in immediate_. Poll hands due entries to Deliver, immediate_ first, and Deliver scales
 * fractions to pixels and pushes the events. held_ and releasedThisPoll_ record which finger ids
 * are taken, so moves, lifts and automatic taps agree. Once Fail fills failure_, Poll delivers
 * nothing more.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace kav {

namespace {

// Small slack so that an event at 4.0 fires in the frame whose time is
// 3.9999999 after summing fixed frame times.
constexpr double TIME_EPSILON = 1e-6;

// The views point into `line`, which must outlive them. '\r' counts as a blank, so a line that
// ends in CRLF gives the same words as one that ends in LF.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave i equal to start; without this test the line would end in an empty
        // word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word, and a finite value: from_chars reads "nan" and "inf" too.
template <typename T>
bool ReadNumber(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return false;
    // Without ptr == end, "1.5x" would pass as 1.5.
    return ec == std::errc() && ptr == end;
}

// A refused number may still have been stored: "2" sets out to 2 and returns false, so out counts
// only after true.
bool ReadFraction(std::string_view word, float& out) {
    return ReadNumber(word, out) && out >= 0.f && out <= 1.f;
}

// Where the line's comment starts: the first '#' outside a quoted text.
size_t CommentStart(std::string_view line) {
    // In `1 text "a#b" # note` the '#' at index 9 is inside the quotes and is passed over; the one
    // at index 13 is returned.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (quoted && line[i] == '\\') {
            // Skips the escaped character, so that \" does not close the quoted text.
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            return i;
        }
    }
    // With npos the caller's substr(0, npos) keeps the whole line.
    return std::string_view::npos;
}

// The one quoted text that follows the verb: "..." with \" for a quote and
// \\ for a backslash. False when there is none or anything else follows.
bool ReadQuoted(std::string_view line, std::string_view verb, std::string& out) {
    // `verb` must be a view into `line`, as Words returns it: its offset is the difference of the
    // two data pointers.
    std::string_view rest = line.substr(static_cast<size_t>(verb.data() + verb.size() - line.data()));
    const size_t open = rest.find_first_not_of(" \t\r");
    if (open == std::string_view::npos || rest[open] != '"') return false;
    out.clear();
    for (size_t i = open + 1; i < rest.size(); ++i) {
        if (rest[i] == '\\' && i + 1 < rest.size()) {
            // The character after a backslash is taken as it is, whichever it is: \" gives a
            // quote, and \n gives the letter n.
            out += rest[++i];
        } else if (rest[i] == '"') {
            // Only blanks may follow the closing quote, so `"a" b` is refused.
            return rest.find_first_not_of(" \t\r", i + 1) == std::string_view::npos;
        } else {
            out += rest[i];
        }
    }
    // The line ended before a closing quote.
    return false;
}

}  // namespace

bool ScriptedInput::LoadFile(const std::string& path) {
    // A FIFO or a folder given as the script is refused, never waited on.
    std::string problem;
    std::optional<std::string> text = RegularFile::Read(path, MAX_SCRIPT_BYTES, problem);
    if (!text) {
        // No text and an empty `problem` together are reported as a missing file.
        Log::Error("Cannot open input script {}: {}", Log::Quoted(path), problem.empty() ? "no such file" : problem);
        return false;
    }
    return Parse(*text, path);
}

// May be called again with more text: the new entries join those still waiting. When a line is bad
// the result is false, but the entries of the good lines stay.
bool ScriptedInput::Parse(std::string_view text, std::string_view sourceName) {
    bool ok = true;
    int lineNumber = 0;
    size_t pos = 0;
    // On the last line end is text.size(), so pos becomes size + 1 and the loop stops. A text that
    // ends in '\n' gives one more line, an empty one, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the file.
        ++lineNumber;
        std::string_view content = line.substr(0, CommentStart(line));
        if (Words(content).empty()) continue;
        Entry entry;
        entry.line = lineNumber;
        std::string why;
        if (ParseLine(content, entry, why)) {
            entries_.push_back(entry);
        } else {
            Log::Error("{} line {}: {}: {}", Log::Quoted(sourceName), lineNumber, why, Log::Quoted(line));
            ok = false;
        }
    }
    // Entries before next_ are already delivered and must keep their places; sorting them too
    // could move a waiting entry below next_, where Poll would not reach it. The sort is stable to
    // keep the order of equal times.
    std::stable_sort(entries_.begin() + static_cast<long>(next_), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
    return ok;
}

// Expects the line with its comment removed. w[0] is the time, w[1] the verb, and args counts the
// words after them. Each lambda checks one shape of arguments, fills `out` and sets `why` on
// failure; `out` may then be half filled, which is why Parse keeps it only on true.
bool ScriptedInput::ParseLine(std::string_view line, Entry& out, std::string& why) {
    std::vector<std::string_view> w = Words(line);
    if (w.size() < 2) {
        why = "expected TIME VERB ARGS";
        return false;
    }
    if (!ReadNumber(w[0], out.time) || out.time < 0) {
        why = "the time is not a number of seconds >= 0";
        return false;
    }
    std::string_view verb = w[1];
    size_t args = w.size() - 2;

    // `at` is the index of the optional finger word: 4 after X Y, 3 after @NAME, 2 straight after
    // the verb. A written -1 is refused, so a script gets AUTO_FINGER only by leaving the finger
    // out.
    auto finger = [&](size_t at, int fallback) {
        if (w.size() <= at) {
            out.finger = fallback;
            return true;
        }
        if (!ReadNumber(w[at], out.finger) || out.finger < 0) {
            why = "the finger is not a whole number >= 0";
            return false;
        }
        return true;
    };
    // `4.0 tap 0.75 0.5 2` has five words, so args is 3 and the finger is w[4]. The count is
    // checked first because w[2] and w[3] are read without another test.
    auto position = [&](Verb v, int fallbackFinger) {
        out.verb = v;
        if (args < 2 || args > 3) {
            why = std::string(verb) + " takes X Y [FINGER]";
            return false;
        }
        if (!ReadFraction(w[2], out.x) || !ReadFraction(w[3], out.y)) {
            why = "X and Y are fractions of the screen from 0 to 1";
            return false;
        }
        return finger(4, fallbackFinger);
    };
    // Takes no position: Deliver ends the touch where held_ says the finger is.
    auto lift = [&](Verb v) {
        out.verb = v;
        if (args > 1) {
            why = std::string(verb) + " takes [FINGER]";
            return false;
        }
        return finger(2, 1);
    };
    auto key = [&](Verb v) {
        out.verb = v;
        if (args != 1) {
            why = std::string(verb) + " takes one key name";
            return false;
        }
        out.key = KeyFromName(w[2]);
        if (out.key == kav::Key::Unknown) {
            why = "unknown key name";
            return false;
        }
        return true;
    };
    // A missing pad leaves the Entry's default, pad 0.
    auto pad = [&](size_t at) {
        if (w.size() <= at) return true;
        if (!ReadNumber(w[at], out.pad) || out.pad < 0 || out.pad >= PAD_COUNT) {
            why = "the pad is a whole number from 0 to " + std::to_string(PAD_COUNT - 1);
            return false;
        }
        return true;
    };
    auto button = [&](Verb v) {
        out.verb = v;
        if (args < 1 || args > 2) {
            why = std::string(verb) + " takes one button name [PAD]";
            return false;
        }
        out.padButton = PadButtonFromName(w[2]);
        if (out.padButton == PadButton::Unknown) {
            why = "unknown button name";
            return false;
        }
        return pad(3);
    };
    auto app = [&](AppEvent e) {
        out.verb = Verb::App;
        out.app = e;
        if (args != 0) {
            why = std::string(verb) + " takes no arguments";
            return false;
        }
        return true;
    };

    // Must come before the plain tap, which would try to read "@NAME" as a fraction. args >= 1
    // guards the access to w[2].
    if (verb == "tap" && args >= 1 && w[2].starts_with('@')) {
        out.verb = Verb::TapNamed;
        out.name = std::string(w[2].substr(1));
        if (out.name.empty() || args > 2) {
            why = "tap takes @NAME [FINGER]";
            return false;
        }
        return finger(3, AUTO_FINGER);
    }
    if (verb == "tap") return position(Verb::Tap, AUTO_FINGER);
    if (verb == "down") return position(Verb::Down, 1);
    if (verb == "move") return position(Verb::Move, 1);
    if (verb == "up") return lift(Verb::Up);
    if (verb == "cancel") return lift(Verb::Cancel);
    if (verb == "key") return key(Verb::Key);
    if (verb == "keydown") return key(Verb::KeyDown);
    if (verb == "keyup") return key(Verb::KeyUp);
    if (verb == "button") return button(Verb::Button);
    if (verb == "buttondown") return button(Verb::ButtonDown);
    if (verb == "buttonup") return button(Verb::ButtonUp);
    if (verb == "text" || verb == "drop") {
        out.verb = verb == "text" ? Verb::Text : Verb::Drop;
        // Reads the line itself and not its words, so that spaces between the quotes survive. An
        // empty text is accepted and later delivers nothing; a drop needs a path.
        if (!ReadQuoted(line, verb, out.name) || (out.verb == Verb::Drop && out.name.empty())) {
            why = std::string(verb) + " takes one quoted text: " + std::string(verb) + " \"...\"";
            return false;
        }
        return true;
    }
    if (verb == "stick") {
        out.verb = Verb::Stick;
        // The count comes first in the chain because it guards w[2].
        if (args < 1 || args > 2 || !ReadNumber(w[2], out.value) || out.value < -1 || out.value > 1) {
            why = "stick takes one value from -1 to 1 [PAD]";
            return false;
        }
        return pad(3);
    }
    if (verb == "focuslost") return app(AppEvent::FocusLost);
    if (verb == "focusgained") return app(AppEvent::FocusGained);
    if (verb == "background") return app(AppEvent::WillEnterBackground);
    if (verb == "foreground") return app(AppEvent::DidEnterForeground);
    if (verb == "quit") return app(AppEvent::QuitRequested);
    why = "unknown verb";
    return false;
}

void ScriptedInput::Tap(float x, float y, int finger) {
    Entry e;
    e.verb = Verb::Tap;
    e.x = x;
    e.y = y;
    e.finger = finger;
    immediate_.push_back(e);
}

void ScriptedInput::TapNamed(std::string name, int finger) {
    Entry e;
    e.verb = Verb::TapNamed;
    e.name = std::move(name);
    e.finger = finger;
    immediate_.push_back(e);
}

void ScriptedInput::Down(float x, float y, int finger) {
    Entry e;
    e.verb = Verb::Down;
    e.x = x;
    e.y = y;
    e.finger = finger;
    immediate_.push_back(e);
}

void ScriptedInput::Move(float x, float y, int finger) {
    Entry e;
    e.verb = Verb::Move;
    e.x = x;
    e.y = y;
    e.finger = finger;
    immediate_.push_back(e);
}

void ScriptedInput::Up(int finger) {
    Entry e;
    e.verb = Verb::Up;
    e.finger = finger;
    immediate_.push_back(e);
}

void ScriptedInput::Cancel(int finger) {
    Entry e;
    e.verb = Verb::Cancel;
    e.finger = finger;
    immediate_.push_back(e);
}

// One entry for both halves: Deliver pushes the key's down and its up together.
void ScriptedInput::PressKey(kav::Key key) {
    Entry e;
    e.verb = Verb::Key;
    e.key = key;
    immediate_.push_back(e);
}

void ScriptedInput::KeyDown(kav::Key key) {
    Entry e;
    e.verb = Verb::KeyDown;
    e.key = key;
    immediate_.push_back(e);
}

void ScriptedInput::KeyUp(kav::Key key) {
    Entry e;
    e.verb = Verb::KeyUp;
    e.key = key;
    immediate_.push_back(e);
}

void ScriptedInput::Type(std::string utf8) {
    Entry e;
    e.verb = Verb::Text;
    e.name = std::move(utf8);
    immediate_.push_back(e);
}

void ScriptedInput::DropFile(std::string path) {
    Entry e;
    e.verb = Verb::Drop;
    e.name = std::move(path);
    immediate_.push_back(e);
}

// Leaves pad at its default, so the value comes from pad 0.
void ScriptedInput::Stick(float value) {
    Entry e;
    e.verb = Verb::Stick;
    e.value = value;
    immediate_.push_back(e);
}

void ScriptedInput::Send(AppEvent event) {
    Entry e;
    e.verb = Verb::App;
    e.app = event;
    immediate_.push_back(e);
}

// Looks at each entry and not just the last: the vector is sorted from next_ on only, so after a
// second Parse the latest time may belong to an entry already delivered.
double ScriptedInput::LastEventTime() const {
    double last = 0;
    for (const Entry& e : entries_) last = std::max(last, e.time);
    return last;
}

// Catches up when frames are long: with events at 1.0 and 1.2, a Poll at 1.5 delivers both, in
// that order.
void ScriptedInput::Poll(InputQueue& queue, double gameTime) {
    // Ids lifted during the previous Poll can be given out again from here on.
    releasedThisPoll_.clear();
    // After a failed named tap the rest of the script would act on a screen
    // it was not written for.
    for (const Entry& e : immediate_)
        if (!failed()) Deliver(e, queue);
    // Also runs after a failure, so injected entries that were not delivered are dropped and not
    // tried again.
    immediate_.clear();
    while (!failed() && next_ < entries_.size() && entries_[next_].time <= gameTime + TIME_EPSILON) {
        Deliver(entries_[next_], queue);
        // Steps past a failed tap as well, so PendingCount no longer includes it.
        ++next_;
    }
}

void ScriptedInput::Fail(const Entry& e, std::string_view problem) {
    const std::string where = e.line > 0 ? fmt::format("line {} at {:.2f} s", e.line, e.time) : std::string("injected");
    failure_ = fmt::format("Input script ({}): cannot tap @{}: it is {}", where, e.name, problem);
    Log::Error("{}", failure_);
}

// `at` is in pixels. AUTO_FINGER is replaced before anything is pushed, so the down and the up
// carry the same id.
void ScriptedInput::DeliverTap(int finger, Vector2 at, InputQueue& queue) {
    if (finger == AUTO_FINGER) finger = FreeFinger();
    queue.Push(InputEvent::TouchDown(finger, at));
    queue.Push(InputEvent::TouchUp(finger, at));
    // A tap on a finger that was held also ends that hold; otherwise a later move or up would act
    // on a touch already lifted.
    std::erase_if(held_, [finger](const Held& held) { return held.finger == finger; });
    releasedThisPoll_.push_back(finger);
}

// The pointer goes into held_ and is valid only until held_ gains or loses an element.
ScriptedInput::Held* ScriptedInput::FindHeld(int finger) {
    for (Held& h : held_)
        if (h.finger == finger) return &h;
    return nullptr;
}

// Finds the lowest id from 1 that is neither held nor lifted during this Poll. With finger 1 held,
// two automatic taps in one Poll get 2 and then 3, so their touches stay apart. The loop ends
// because both lists are finite.
int ScriptedInput::FreeFinger() const {
    for (int id = 1;; ++id) {
        bool busy = std::any_of(held_.begin(), held_.end(), [id](const Held& h) { return h.finger == id; }) ||
                    std::find(releasedThisPoll_.begin(), releasedThisPoll_.end(), id) != releasedThisPoll_.end();
        if (!busy) return id;
    }
}

void ScriptedInput::Deliver(const Entry& e, InputQueue& queue) {
    float w = static_cast<float>(Input::screenWidth());
    float h = static_cast<float>(Input::screenHeight());
    // On a 1280 x 720 screen the fractions 0.75 and 0.5 give the pixel (960, 360).
    Vector2 at{e.x * w, e.y * h};
    switch (e.verb) {
    case Verb::Tap:
        DeliverTap(e.finger, at, queue);
        break;
    case Verb::TapNamed: {
        // Looked up now and not when the script was read, so the tap follows the interface as it
        // stands.
        TapTarget target = resolver_ ? resolver_(e.name) : TapTarget{std::nullopt, "unknown (no interface to look it up in)"};
        if (!target.screenPosition) {
            Fail(e, target.problem.empty() ? "not tappable" : target.problem);
            break;
        }
        // The resolver's position is used as it is; it must already be in screen pixels.
        DeliverTap(e.finger, *target.screenPosition, queue);
        break;
    }
    case Verb::Down:
        // A second down on a held finger updates its entry, so an id appears in held_ once at
        // most.
        if (Held* held = FindHeld(e.finger)) {
            held->x = e.x;
            held->y = e.y;
        } else {
            held_.push_back({e.finger, e.x, e.y});
        }
        queue.Push(InputEvent::TouchDown(e.finger, at));
        break;
    case Verb::Move:
        if (Held* held = FindHeld(e.finger)) {
            held->x = e.x;
            held->y = e.y;
            queue.Push(InputEvent::TouchMove(e.finger, at));
        } else {
            Log::Warn("Input script: move of finger {} that is not down; ignored", e.finger);
        }
        break;
    case Verb::Up:
    case Verb::Cancel:
        if (Held* held = FindHeld(e.finger)) {
            // held_ stores fractions, so if the screen was resized since the down, the touch ends
            // at the same relative place. Computed before the erase below, which invalidates
            // `held`.
            Vector2 last{held->x * w, held->y * h};
            queue.Push(e.verb == Verb::Up ? InputEvent::TouchUp(e.finger, last)
                                          : InputEvent::TouchCancel(e.finger, last));
            std::erase_if(held_, [&e](const Held& held) { return held.finger == e.finger; });
            // Keeps an automatic tap later in this Poll from reusing the id right after its lift.
            releasedThisPoll_.push_back(e.finger);
        } else {
            Log::Warn("Input script: finger {} lifted but it is not down; ignored", e.finger);
        }
        break;
    case Verb::Key:
        queue.Push(InputEvent::KeyDownEvent(e.key));
        queue.Push(InputEvent::KeyUpEvent(e.key));
        break;
    case Verb::KeyDown:
        queue.Push(InputEvent::KeyDownEvent(e.key));
        break;
    case Verb::KeyUp:
        queue.Push(InputEvent::KeyUpEvent(e.key));
        break;
    case Verb::Stick:
        queue.Push(InputEvent::Stick(e.value, e.pad));
        break;
    case Verb::Button:
        queue.Push(InputEvent::PadButtonDownEvent(e.pad, e.padButton));
        queue.Push(InputEvent::PadButtonUpEvent(e.pad, e.padButton));
        break;
    case Verb::ButtonDown:
        queue.Push(InputEvent::PadButtonDownEvent(e.pad, e.padButton));
        break;
    case Verb::ButtonUp:
        queue.Push(InputEvent::PadButtonUpEvent(e.pad, e.padButton));
        break;
    case Verb::Text:
        if (!e.name.empty()) queue.Push(InputEvent::Typed(e.name));
        break;
    case Verb::Drop:
        queue.PushDroppedFile(e.name);
        break;
    case Verb::App:
        queue.Push(e.app);
        break;
    }
}

}  // namespace kav
