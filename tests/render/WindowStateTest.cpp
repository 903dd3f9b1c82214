// window.json: what the window remembers, written safely and read without
// trusting what is in the data folder.

#include "platform/render/WindowState.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

using namespace kav;
using namespace kav::test;

TEST(WindowState, ALinkPlantedAsTheTemporaryFileIsNotWrittenThrough) {
    TempDir dir;
    const std::string victim = dir.File("victim");
    WriteBytes(victim, "precious");
    fs::create_symlink(victim, dir.File("window.json.tmp"));
    const WindowState state{1024, 768, true};
    LogCapture log;
    EXPECT_TRUE(state.Save(dir.Path()));
    EXPECT_EQ(ReadBytes(victim), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir.File("window.json.tmp"))));
    EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
    EXPECT_EQ(WindowState::Load(dir.Path(), WindowState{}), state);
}

TEST(WindowState, AWindowFileThatIsNotAFileGivesTheDefaultWindow) {
    TempDir dir;
    MakeFifo(dir.File("window.json"));
    const WindowState defaults{800, 600, false};
    // With an alarm: a FIFO opened for reading would wait for a writer.
    int status = RunInChildWithin(20, [&] {
        LogCapture log;
        EXPECT_EQ(WindowState::Load(dir.Path(), defaults), defaults);
        ASSERT_EQ(log.Problems().size(), 1u) << log.Text();
        EXPECT_NE(log.Problems()[0].find("a FIFO"), std::string::npos) << log.Text();
    });
    EXPECT_EQ(status, 0);
}
