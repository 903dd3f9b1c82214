/*
 * Exercises the stores that Prefs shares across the process: working from memory before Open,
 * switching to a folder, explicit saving and timed autosaving. Because that state is static, a
 * case that opens it in the test process closes it again before its folder is removed, while the
 * kill cases open it only in the forked child. What reached the disk is judged by separate store
 * objects opened on the same folder.
 */
#include "platform/prefs/Prefs.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

using namespace kav;
using namespace kav::test;

namespace {

// What a separate reader finds in the folder now.
std::int32_t StoredGold(const std::string& dir) {
    EncryptedStore store;
    store.Open(dir);
    // The fallback 1000 means that no Gold was committed, so the cases write other numbers.
    return store.GetInt("Gold", 1000);
}

}  // namespace

TEST(Prefs, BeforeOpenTheStoresWorkFromMemoryAndOpenStartsFromTheFolder) {
    Prefs::Close();
    Prefs::Encrypted().SetInt("Gold", 5);
    Prefs::Cloud().SetString("FacebookInfo", "{}");
    EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), 5);
    EXPECT_EQ(Prefs::Plain().GetString("FacebookInfo", ""), "{}");  // the facade sits on the plain store
    // Without a folder the save succeeds and clears the dirty flag, but the values are not carried
    // into the folder opened next.
    EXPECT_TRUE(Prefs::SaveAll());
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());

    TempDir dir;
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), 1000);
    EXPECT_FALSE(Prefs::Cloud().HasKey("FacebookInfo"));
    Prefs::Encrypted().SetInt("Gold", 6);
    Prefs::Close();  // saves
    EXPECT_EQ(StoredGold(dir.Path()), 6);
    // Close also empties the memory, so the 6 now exists only in the folder.
    EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), 1000);
}

TEST(Prefs, AValueSavedRightBeforeAKillSurvives) {
    TempDir dir;
    bool killed = RunThenKill([&] {
        Prefs::Open(dir.Path());
        Prefs::Encrypted().SetInt("Gold", 4242);
        Prefs::Plain().SetInt("GameOverCount", 8);
        // Exiting here ends the child before it reports, so RunThenKill returns false and a failed
        // save is not mistaken for a lost one.
        if (!Prefs::SaveAll()) ::_exit(4);
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(StoredGold(dir.Path()), 4242);
    PlainStore plain;
    plain.Open(dir.Path());
    EXPECT_EQ(plain.GetInt("GameOverCount", 1), 8);
}

TEST(Prefs, AutosaveCommitsOncePendingForHalfASecond) {
    struct Case {
        double pendingFor;
        bool saved;
    };
    // The limit is inclusive: 0.45 is still pending and 0.5 is saved. 100.0 and 100.5 are exact in
    // binary, so rounding cannot blur that row.
    const Case cases[] = {{0.0, false}, {0.45, false}, {0.5, true}, {0.9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pendingFor);
        TempDir dir;
        ASSERT_TRUE(Prefs::Open(dir.Path()));
        Prefs::Encrypted().SetInt("Gold", 321);
        Prefs::Autosave(100.0);  // the frame that made the write
        Prefs::Autosave(100.0 + c.pendingFor);
        EXPECT_EQ(Prefs::Encrypted().IsDirty(), !c.saved);
        EXPECT_EQ(StoredGold(dir.Path()), c.saved ? 321 : 1000);
        Prefs::Close();
    }
}

TEST(Prefs, AutosaveBoundsTheLossOfAKilledProcessWithoutSave) {
    TempDir dir;
    bool killed = RunThenKill([&] {
        Prefs::Open(dir.Path());
        Prefs::Encrypted().SetInt("Gold", 777);
        // Autosave goes by the time it is given, so the loop needs no sleeping; half a second is
        // reached around frame 30 of 72.
        Prefs::Plain().SetInt("PlaySound", 0);
        // Frames of 1/60 s for 1.2 s of real time, never calling SaveAll.
        for (int frame = 0; frame <= 72; ++frame) Prefs::Autosave(5.0 + frame / 60.0);
    });
    ASSERT_TRUE(killed);
    EXPECT_EQ(StoredGold(dir.Path()), 777);
    PlainStore plain;
    plain.Open(dir.Path());
    EXPECT_EQ(plain.GetInt("PlaySound", 1), 0);
}

TEST(Prefs, UnderConstantWritesTheFileStaysWithinHalfASecondOfMemory) {
    TempDir dir;
    ASSERT_TRUE(Prefs::Open(dir.Path()));
    constexpr int FRAMES_PER_SECOND = 60;
    // Half a second is 30 frames, and one more gives 31, so at frame 60 the file must hold at
    // least 29.
    constexpr int MAX_LAG_FRAMES = FRAMES_PER_SECOND / 2 + 1;
    for (int frame = 0; frame < 2 * FRAMES_PER_SECOND; ++frame) {
        // A new value every frame: if each write restarted the wait, no autosave would ever come
        // due and the lower bound below would fail.
        Prefs::Encrypted().SetInt("Gold", frame);
        Prefs::Autosave(frame / double(FRAMES_PER_SECOND));
        // Until then the file may hold no Gold yet, and the fallback 1000 would break the upper
        // bound.
        if (frame < MAX_LAG_FRAMES) continue;
        std::int32_t stored = StoredGold(dir.Path());
        EXPECT_LE(stored, frame);
        EXPECT_GE(stored, frame - MAX_LAG_FRAMES) << "frame " << frame;
    }
    Prefs::Close();
}
