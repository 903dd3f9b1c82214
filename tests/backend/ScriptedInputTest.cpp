// The input script: each verb of the grammar, timing, how bad lines are
// reported, and taps on widgets by name through the resolver.

#include "LogCapture.h"

#include "platform/input/Input.h"
#include "platform/input/InputQueue.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kav;
using Type = InputEvent::Type;

namespace {

// The cases below fill this by position, so the order of the fields matters: a pad button has to
// spell out finger, position, key and value before it reaches its pad and button. The defaults
// stand for a field that the event's type does not use.
struct Expected {
    Type type;
    int finger = 0;
    Vector2 position;
    Key key = Key::Unknown;
    float value = 0;
    int pad = 0;
    PadButton button = PadButton::Unknown;
};

void ExpectEvents(const std::vector<InputEvent>& got, const std::vector<Expected>& want, const std::string& line) {
    // Stops the helper on a wrong count, since the loop indexes both lists by the expected size.
    // It returns from the helper only; the caller carries on with its next case.
    ASSERT_EQ(got.size(), want.size()) << line;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].type, want[i].type) << line << " event " << i;
        // Only the fields that mean something for the type are compared. Key events, for instance,
        // are not checked for a finger or a position.
        switch (want[i].type) {
        case Type::KeyDown:
        case Type::KeyUp:
            EXPECT_EQ(got[i].key, want[i].key) << line;
            break;
        case Type::HorizontalStick:
            EXPECT_FLOAT_EQ(got[i].value, want[i].value) << line;
            EXPECT_EQ(got[i].pad, want[i].pad) << line;
            break;
        case Type::PadButtonDown:
        case Type::PadButtonUp:
            EXPECT_EQ(got[i].pad, want[i].pad) << line;
            EXPECT_EQ(got[i].padButton, want[i].button) << line;
            break;
        default:
            EXPECT_EQ(got[i].fingerId, want[i].finger) << line;
            // Screen fractions become pixels in float, so allow for rounding.
            EXPECT_NEAR(got[i].position.x, want[i].position.x, 1e-3) << line;
            EXPECT_NEAR(got[i].position.y, want[i].position.y, 1e-3) << line;
        }
    }
}

class Script : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // Fractions in the scripts are multiplied by this size: "0.75 0.5" becomes (600, 200).
        Input::SetScreenSize(800, 400);
    }
};

}  // namespace

TEST_F(Script, EachVerbGivesItsEvents) {
    struct Case {
        std::string text;  // the last line is the one checked; earlier lines set it up
        std::vector<Expected> events;
    };
    // Read by position: type, finger, pixel position, key, value, pad, button. A touch line
    // without a finger uses finger 1, and a stick or button line without a pad uses pad 0. "up"
    // and "cancel" give no position of their own and report the finger's last one, so "move 0.3
    // 0.5" followed by "up" ends at (240, 200).
    const std::vector<Case> cases = {
        {"4.0 tap 0.75 0.5", {{Type::TouchDown, 1, {600, 200}}, {Type::TouchUp, 1, {600, 200}}}},
        {"4 tap 0 1 7", {{Type::TouchDown, 7, {0, 400}}, {Type::TouchUp, 7, {0, 400}}}},
        {"4.0 down 0.2 0.25", {{Type::TouchDown, 1, {160, 100}}}},
        {"1 down 0.2 0.25 2\n4.0 move 0.3 0.5 2", {{Type::TouchMove, 2, {240, 200}}}},
        {"1 down 0.1 0.1\n2 move 0.3 0.5\n4.0 up", {{Type::TouchUp, 1, {240, 200}}}},
        {"1 down 0.1 0.1 3\n4.0 cancel 3", {{Type::TouchCancel, 3, {80, 40}}}},
        {"6.0 key space", {{Type::KeyDown, 0, {}, Key::Space}, {Type::KeyUp, 0, {}, Key::Space}}},
        {"6.0 keydown LEFT", {{Type::KeyDown, 0, {}, Key::Left}}},
        {"6.5 keyup f11", {{Type::KeyUp, 0, {}, Key::F11}}},
        {"6.5 key back", {{Type::KeyDown, 0, {}, Key::Escape}, {Type::KeyUp, 0, {}, Key::Escape}}},
        {"7 stick -0.8", {{Type::HorizontalStick, 0, {}, Key::Unknown, -0.8f}}},
        {"7 stick 0.5 1", {{Type::HorizontalStick, 0, {}, Key::Unknown, 0.5f, 1}}},
        {"7 button A", {{Type::PadButtonDown, 0, {}, Key::Unknown, 0, 0, PadButton::A},
                        {Type::PadButtonUp, 0, {}, Key::Unknown, 0, 0, PadButton::A}}},
        {"7 buttondown dpleft 3", {{Type::PadButtonDown, 0, {}, Key::Unknown, 0, 3, PadButton::DpadLeft}}},
        {"7 buttonup y 1", {{Type::PadButtonUp, 0, {}, Key::Unknown, 0, 1, PadButton::Y}}},
        {"  8.0\tkey   enter   # a comment", {{Type::KeyDown, 0, {}, Key::Return}, {Type::KeyUp, 0, {}, Key::Return}}},
    };
    for (const Case& c : cases) {
        // A new script for each case, so no finger or pending line is left over from the one
        // before.
        ScriptedInput script;
        ASSERT_TRUE(script.Parse(c.text)) << c.text;
        InputQueue q;
        // Everything before the checked line happens by 3.0; the checked line is at 4 or later.
        script.Poll(q, 3.0);
        // Drops what the setup lines produced. The queue keeps its contents between polls, so they
        // would otherwise count as part of the checked line.
        q.events.clear();
        script.Poll(q, 100);
        ExpectEvents(q.events, c.events, c.text);
    }
}

// All five lines share one time and must come out in file order. They land in appEvents, apart
// from the key and touch events.
TEST_F(Script, AppVerbsGiveAppEvents) {
    ScriptedInput script;
    ASSERT_TRUE(script.Parse("1 focuslost\n1 focusgained\n1 background\n1 foreground\n1 quit"));
    InputQueue q;
    script.Poll(q, 1);
    EXPECT_EQ(q.appEvents, (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::WillEnterBackground,
                                                  AppEvent::DidEnterForeground, AppEvent::QuitRequested}));
}

TEST_F(Script, EventsWaitForTheirTimeAndComeInTimeOrder) {
    ScriptedInput script;
    // The lines are out of order on purpose: the one at 4.0 stands after one at 5.0. The blank
    // line and the comment are skipped without an error.
    ASSERT_TRUE(script.Parse("5.0 keydown b\n\n# setup\n4.0 keydown a\n5.0 keydown c\n"));
    EXPECT_DOUBLE_EQ(script.LastEventTime(), 5.0);
    InputQueue q;
    script.Poll(q, 3.99);
    EXPECT_TRUE(q.events.empty());
    script.Poll(q, 4.0);
    ASSERT_EQ(q.events.size(), 1u);
    EXPECT_EQ(q.events[0].key, Key::A);
    // Summed frame times land a hair short of 5.0; the events still fire.
    script.Poll(q, 4.9999999);
    // The queue was not cleared, so this is the one event from 4.0 plus the two from 5.0.
    ASSERT_EQ(q.events.size(), 3u);
    EXPECT_EQ(q.events[1].key, Key::B);  // equal times keep the file's order
    EXPECT_EQ(q.events[2].key, Key::C);
    EXPECT_TRUE(script.Finished());
}

// Parse returns false if any line is bad but still keeps the good ones, so a caller that wants all
// or nothing must look at the result.
TEST_F(Script, BadLinesAreReportedWithTheirNumberAndTheRestIsKept) {
    test::LogCapture log;
    ScriptedInput script;
    std::string text =
        "1.0 tap 0.5 0.5\n"
        "# fine\n"
        "2.0 tap 1.5 0.5\n"
        "\n"
        "x down 0.1 0.1\n"
        "3.0 keydown left\n";
    EXPECT_FALSE(script.Parse(text, "fight.input"));
    EXPECT_EQ(log.CountContaining({"fight.input", "line 3", "2.0 tap 1.5 0.5"}), 1u);
    EXPECT_EQ(log.CountContaining({"fight.input", "line 5", "x down 0.1 0.1"}), 1u);
    // The tap and the key-down. Pending counts lines and not events, as a tap gives two events but
    // counts once here.
    EXPECT_EQ(script.PendingCount(), 2u);
}

TEST_F(Script, TypedTextAndDroppedFilesArriveWhole) {
    ScriptedInput script;
    ASSERT_TRUE(script.Parse("1 text \"Ay\u015fe #1 \\\"x\\\\\"  # a comment\n1 drop \"/tmp/my picture.png\"\n"
                             "1 text \"\"\n"));
    InputQueue queue;
    script.Poll(queue, 1);
    ASSERT_EQ(queue.events.size(), 1u);  // an empty text types nothing
    EXPECT_EQ(queue.events[0].type, Type::Text);
    EXPECT_EQ(queue.events[0].text, "Ay\u015fe #1 \"x\\");
    ASSERT_EQ(queue.droppedFiles.size(), 1u);
    EXPECT_EQ(queue.droppedFiles[0], "/tmp/my picture.png");
    // A dropped file shows up twice: its path in droppedFiles, and one app event that says there
    // is something to fetch.
    EXPECT_EQ(queue.appEvents, std::vector<AppEvent>{AppEvent::FileDropped});

    // A text not closed, something after it, a file of no name.
    for (const char* line : {"1 text \"abc", "1 text \"a\" b", "1 drop \"\""}) {
        ScriptedInput bad;
        EXPECT_FALSE(bad.Parse(line)) << line;
        EXPECT_EQ(bad.PendingCount(), 0u) << line;
    }
}

TEST_F(Script, EveryKindOfBadLineFails) {
    // Each line has one fault and is parsed alone, so a failure points at a single rule of the
    // grammar.
    const char* bad[] = {
        "-1 tap 0.5 0.5",       // negative time
        "1.0",                  // no verb
        "1.0 jump",             // unknown verb
        "1.0 tap 0.5",          // missing y
        "1.0 tap 0.5 0.5 1 2",  // too many arguments
        "1.0 tap 0.5 -0.1",     // outside the screen
        "1.0 tap half 0.5",     // not a number
        "1.0 down 0.5 0.5 -2",  // bad finger
        "1.0 up x",             // bad finger
        "1.0 key",              // no key
        "1.0 key warp",         // unknown key
        "1.0 keydown a b",      // two keys
        "1.0 stick 2",          // beyond the stick's range
        "1.0 stick 0.5 4",      // no such pad
        "1.0 button",           // no button
        "1.0 button z",         // unknown button
        "1.0 buttondown a -1",  // bad pad
        "1.0 quit now",         // app verbs take nothing
        "1.0x tap 0.5 0.5",     // time with trailing junk
        "1.0 tap @",            // a name of nothing
        "1.0 tap @Play 1 2",    // a name takes only a finger
        "1.0 tap @Play x",      // bad finger after a name
        "1.0 text abc",         // a text is quoted
    };
    for (const char* line : bad) {
        // A capture for each line, so the count of one below cannot include a report from an
        // earlier pass.
        test::LogCapture log;
        ScriptedInput script;
        EXPECT_FALSE(script.Parse(line)) << line;
        EXPECT_EQ(log.CountContaining({"line 1", line}), 1u) << line;
        // A line that fails leaves nothing behind, not even the part that could be read before the
        // fault.
        EXPECT_EQ(script.PendingCount(), 0u) << line;
    }
}

TEST_F(Script, MissingFileFails) {
    test::LogCapture log;
    ScriptedInput script;
    EXPECT_FALSE(script.LoadFile("/nonexistent/kavrona.input"));
    EXPECT_EQ(log.CountContaining({"/nonexistent/kavrona.input"}), 1u);
}

namespace {

// Stands in for the interface: two names it knows, one it knows as disabled.
TapTarget FakeScreen(std::string_view name, std::vector<std::string>& asked) {
    // Noted before the name is judged, so refused names are recorded too and the tests can tell
    // when, and how often, a name was looked up.
    asked.emplace_back(name);
    // A target has either a position and an empty reason, or no position and the reason why it
    // cannot be tapped.
    if (name == "PlayButton") return {Vector2{100, 50}, ""};
    if (name == "StoreButton") return {Vector2{700, 380}, ""};
    if (name == "FightButton") return {std::nullopt, "disabled (its button is switched off)"};
    return {std::nullopt, "unknown (no widget has that name in the loaded scenes)"};
}

}  // namespace

TEST_F(Script, ANamedTapTouchesWhereTheResolverSaysAtItsTime) {
    std::vector<std::string> asked;
    ScriptedInput script;
    // The lambda holds "asked" by reference, so the list is declared before the script and
    // outlives it.
    script.SetNameResolver([&](std::string_view name) { return FakeScreen(name, asked); });
    ASSERT_TRUE(script.Parse("4.0 tap @PlayButton\n5.0 tap @StoreButton 3\n"));
    InputQueue q;
    script.Poll(q, 3.9);
    EXPECT_TRUE(asked.empty());  // not looked up before its moment: the screen may still change
    script.Poll(q, 4.0);
    // The resolver answers in pixels. They go into the events unchanged, without the scaling by
    // screen size that fractions get.
    ExpectEvents(q.events, {{Type::TouchDown, 1, {100, 50}}, {Type::TouchUp, 1, {100, 50}}}, "tap @PlayButton");
    q.events.clear();
    script.Poll(q, 5.0);
    ExpectEvents(q.events, {{Type::TouchDown, 3, {700, 380}}, {Type::TouchUp, 3, {700, 380}}}, "tap @StoreButton 3");
    // One lookup per tap: the press and the release share its answer.
    EXPECT_EQ(asked, (std::vector<std::string>{"PlayButton", "StoreButton"}));
    EXPECT_FALSE(script.failed());
    EXPECT_TRUE(script.Finished());
}

TEST_F(Script, ANameThatCannotBeTappedStopsTheScriptAndSaysWhy) {
    struct Case {
        const char* name;
        // Without a resolver even a name that FakeScreen knows must fail, which the PlayButton
        // case shows.
        bool withResolver;
        const char* problem;
    };
    const Case cases[] = {
        {"FightButton", true, "disabled (its button is switched off)"},
        {"NoSuchButton", true, "unknown (no widget has that name"},
        {"PlayButton", false, "unknown (no interface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        std::vector<std::string> asked;
        ScriptedInput script;
        if (c.withResolver) script.SetNameResolver([&](std::string_view name) { return FakeScreen(name, asked); });
        const std::string line = std::string("2.5 tap @") + c.name;
        // Parse succeeds, since names are looked up only when the tap is due. "key b" has the same
        // time as the tap and "key c" a later one, so both ways of following the failed line are
        // covered.
        ASSERT_TRUE(script.Parse("1.0 key a\n" + line + "\n2.5 key b\n3.0 key c\n", "menu.input"));
        InputQueue q;
        script.Poll(q, 1.0);
        ASSERT_EQ(q.events.size(), 2u);  // the key before it still happened
        q.events.clear();
        script.Poll(q, 2.5);
        // A second poll, well past the last line, shows that the stop is lasting and that "key c"
        // does not fire late.
        script.Poll(q, 10);
        EXPECT_TRUE(q.events.empty()) << "nothing of the tap, nor of the lines after it";
        ASSERT_TRUE(script.failed());
        const std::string& why = script.failure();
        // The message has to lead back to the script: the line number, the time with two decimals,
        // the name as written, and the reason the resolver gave.
        for (const std::string& part : {std::string("line 2"), std::string("2.50 s"), "@" + std::string(c.name), std::string(c.problem)})
            EXPECT_NE(why.find(part), std::string::npos) << why << " lacks " << part;
        // Logged once, although the script was polled again after it had failed.
        EXPECT_EQ(log.CountContaining({"@" + std::string(c.name), c.problem}), 1u);
    }
}
