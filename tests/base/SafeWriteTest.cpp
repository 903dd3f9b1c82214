// Files written beside the stores: in one step, owner only, and never through
// something planted where they go.

#include "platform/base/SafeWrite.h"
#include "platform/base/StopSignal.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

using namespace kav;
using namespace kav::test;

TEST(SafeWrite, AWholeFileReplacesTheOldOneOwnerOnlyAndLeavesNoTemporary) {
    TempDir dir;
    const std::string path = dir.File("plan.json");
    ASSERT_TRUE(SafeWrite::WholeFile(path, "first"));
    ASSERT_TRUE(SafeWrite::WholeFile(path, "second, longer"));
    EXPECT_EQ(ReadBytes(path), "second, longer");
    // Masking with `perms::all` compares the permission bits alone: read and write for the owner,
    // nothing for group or others, whatever the umask would have allowed.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // The prefix also matches "plan.json.tmp", so a count of one means the temporary file is gone.
    EXPECT_EQ(dir.FilesStartingWith("plan.json").size(), 1u);
}

// Whatever sits under the temporary name is taken away, never written
// through: a link planted there (to a file the player owns, or to nothing)
// or the leftover of a crash.
TEST(SafeWrite, WhatSitsUnderTheTemporaryNameIsRemovedNotFollowed) {
    struct Case {
        const char* name;
        std::function<void(const std::string& temp, const std::string& victim)> plant;
        // Whether the removal is reported as a problem. A link or a FIFO under that name is, while
        // a plain file left by a crash is cleared silently.
        bool logged;
    };
    const Case cases[] = {
        {"a link to another file", [](const std::string& t, const std::string& v) { fs::create_symlink(v, t); }, true},
        {"a link to nothing", [](const std::string& t, const std::string&) { fs::create_symlink("/nonexistent/x", t); }, true},
        {"a FIFO", [](const std::string& t, const std::string&) { MakeFifo(t); }, true},
        {"a crash's leftover", [](const std::string& t, const std::string&) { WriteBytes(t, "half"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("window.json");
        const std::string victim = dir.File("victim");
        WriteBytes(victim, "precious");
        c.plant(path + ".tmp", victim);
        // Capturing starts after the planting, so only messages from the write itself are counted.
        LogCapture log;
        EXPECT_TRUE(SafeWrite::WholeFile(path, "{}"));
        EXPECT_EQ(ReadBytes(victim), "precious");
        EXPECT_EQ(ReadBytes(path), "{}");
        // `symlink_status` looks at the entry itself. Plain `status` would follow a link and call
        // it a regular file if its target were one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        // A dangling link counts as existing here, whereas `fs::exists` on the bare path would
        // follow it and report nothing there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
        EXPECT_EQ(log.Problems().size(), c.logged ? 1u : 0u) << log.Text();
    }
}

// The destination is treated differently from the temporary name: what sits there is left alone
// and the write fails, instead of the obstacle being removed.
TEST(SafeWrite, ALinkOrFolderWhereTheFileGoesIsRefused) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& victim)> plant;
    };
    const Case cases[] = {
        {"a link", [](const std::string& p, const std::string& v) { fs::create_symlink(v, p); }},
        {"a folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("window.json");
        const std::string victim = dir.File("victim");
        WriteBytes(victim, "precious");
        c.plant(path, victim);
        LogCapture log;
        EXPECT_FALSE(SafeWrite::WholeFile(path, "{}"));
        EXPECT_EQ(ReadBytes(victim), "precious");
        ASSERT_EQ(log.Problems().size(), 1u) << log.Text();
        // The one logged problem has to name the path, so that a reader of the log can tell which
        // file was refused.
        EXPECT_NE(log.Problems()[0].find(path), std::string::npos);
        // A refused write also leaves nothing behind under the temporary name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".tmp")));
    }
}

TEST(SafeWrite, AnAppendOnlyLogGrowsAtItsEndAndRefusesWhatIsNotAFile) {
    TempDir dir;
    const std::string path = dir.File("events.jsonl");
    for (const char* line : {"{\"a\":1}\n", "{\"b\":2}\n"}) {
        // The file is opened afresh for each line, so the second open must keep the first line and
        // write after it. The descriptor belongs to the caller, who closes it.
        int fd = SafeWrite::OpenAppend(path);
        ASSERT_GE(fd, 0);
        std::string problem;
        EXPECT_TRUE(SafeWrite::WriteAll(fd, line, problem)) << problem;
        ::close(fd);
    }
    EXPECT_EQ(ReadBytes(path), "{\"a\":1}\n{\"b\":2}\n");

    const std::string victim = dir.File("victim");
    WriteBytes(victim, "precious");
    fs::create_symlink(victim, dir.File("linked.jsonl"));
    MakeFifo(dir.File("fifo.jsonl"));
    // With an alarm: a FIFO opened for writing would wait for a reader.
    int status = RunInChildWithin(20, [&] {
        for (const char* name : {"linked.jsonl", "fifo.jsonl"}) {
            SCOPED_TRACE(name);
            LogCapture log;
            // Refusal is the return value -1 plus one logged problem, so there is no descriptor to
            // close.
            EXPECT_EQ(SafeWrite::OpenAppend(dir.File(name)), -1);
            EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
        }
    });
    EXPECT_EQ(status, 0);
    // Checked in the parent: a write through the link in the child would have changed the file on
    // disk.
    EXPECT_EQ(ReadBytes(victim), "precious");
}

// The game ignores SIGXFSZ, so the limit shows up as a failed write that says
// what stopped it.
TEST(SafeWrite, AFileSizeLimitFailsTheWriteWithAClearReason) {
    TempDir dir;
    // The size limit and the ignored signal apply to the whole process, so they are set in a child
    // and cannot affect later tests.
    int status = RunInChild([&] {
        // This must come before the write. By default SIGXFSZ ends the process, and only when it
        // is ignored does the write return an error that can be reported.
        StopSignal::IgnoreFileSizeLimit();
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        // Only the soft limit is lowered, which needs no privilege.
        limit.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        LogCapture log;
        // 64 KiB against a limit of 4096 bytes: the first 4 KiB may still be written before the
        // failure, so a partial temporary file is possible and has to be removed.
        EXPECT_FALSE(SafeWrite::WholeFile(dir.File("picture.png"), std::string(64 * 1024, 'p')));
        ASSERT_EQ(log.Problems().size(), 1u) << log.Text();
        EXPECT_NE(log.Problems()[0].find("file-size limit"), std::string::npos) << log.Text();
        EXPECT_FALSE(fs::exists(dir.File("picture.png")));
        EXPECT_FALSE(fs::exists(dir.File("picture.png.tmp")));
    });
    EXPECT_EQ(status, 0);
}
