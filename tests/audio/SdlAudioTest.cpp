// SDL_mixer through SDL's dummy audio driver: real decoding of the game's
// clips, pitched copies and channel bookkeeping, without a sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundFileInfo.h"

using namespace kav;

namespace {

// Each test gets its own back end. When Init fails the test body is skipped, but GoogleTest still
// calls TearDown, so Shutdown also runs after a failed Init.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Init, since SDL reads the variable when it opens audio; the 1 replaces
        // a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!backend.Init()) GTEST_SKIP() << "no SDL audio driver";
    }
    void TearDown() override { backend.Shutdown(); }
    SdlAudioBackend backend;
};

// Compares two separate readings of one file, the decoded clip's length and the length
// SoundFileInfo reports, to within 0.01 s.
TEST_F(SdlAudioTest, DecodedClipsLastAsLongAsTheirFilesSay) {
    for (const char* name : {"fx/jump", "fx/shell_break", "voice/en/round_one", "voice/tr/ko", "music/menu"}) {
        SCOPED_TRACE(name);
        std::string path = std::string(KAVRONA_ASSETS_DIR) + "/sounds/" + name + ".ogg";
        AudioClip clip = backend.LoadClip(path);
        ASSERT_TRUE(backend.IsValid(clip));
        auto fileLength = SoundFileInfo::LengthSeconds(path);
        ASSERT_TRUE(fileLength.has_value());
        EXPECT_NEAR(backend.ClipLength(clip), *fileLength, 0.01);
    }
}

TEST_F(SdlAudioTest, PitchedAndPlainVoicesPlayAndStop) {
    AudioClip clip = backend.LoadClip(std::string(KAVRONA_ASSETS_DIR) + "/sounds/fx/shell_break.ogg");
    Voice plain = backend.Play(clip, 0.5f);
    Voice high = backend.Play(clip, 1, false, AudioBackend::ANY_CHANNEL, 1.5f);
    // Looping, so it cannot end by itself: it must survive the stop of `high`, and only StopAll
    // can bring the count to zero.
    Voice low = backend.Play(clip, 1, true, AudioBackend::ANY_CHANNEL, 0.5f);
    ASSERT_FALSE(plain.IsNone());
    ASSERT_FALSE(high.IsNone());
    ASSERT_FALSE(low.IsNone());
    EXPECT_TRUE(backend.IsPlaying(high));
    EXPECT_FLOAT_EQ(backend.VoiceVolume(plain), 0.5f);
    backend.Stop(high);
    EXPECT_FALSE(backend.IsPlaying(high));
    EXPECT_TRUE(backend.IsPlaying(low));
    backend.StopAll();
    backend.Update(0);
    EXPECT_EQ(backend.PlayingCount(), 0);
}

}  // namespace
