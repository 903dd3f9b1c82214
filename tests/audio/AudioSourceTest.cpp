/*
 * Plays short silent WAV files through the headless audio back end and checks which voices sound,
 * for how long, how loud and on which side. The fixture writes the files and points the global
 * Audio state at their folder; the tests then start sounds through a source or through Audio
 * directly, step time with RunFor or Frames, and read the voices back. Audio is shared by the
 * whole process, so it is reset on both sides of each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/GameObject.h"

using namespace kav;

namespace {

// A silent 8 kHz mono 16-bit WAV file `seconds` long.
void WriteWav(const std::filesystem::path& path, double seconds) {
    // Each frame is one 16-bit sample: 0.5 s gives 4000 frames and 8000 bytes.
    const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
    std::ofstream f(path, std::ios::binary);
    // Numbers go out in the machine's own byte order, which is what WAV expects on a little-endian
    // host.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header counts as 36, so the
    // half-second file says 8036.
    f.write("RIFF", 4); u32(36 + bytes); f.write("WAVEfmt ", 8);
    // In order: format block size, PCM, one channel, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(bytes);
    std::string silence(bytes, '\0');
    f.write(silence.data(), static_cast<std::streamsize>(bytes));
}

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Audio::ResetForTests();
        dir = std::filesystem::temp_directory_path() / ("kav_audio_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "fx");
        WriteWav(dir / "fx" / "half.wav", 0.5);
        WriteWav(dir / "fx" / "tick.wav", 0.1);
        Audio::SetSoundsFolder(dir.string());
    }
    void TearDown() override {
        EngineTest::TearDown();
        Audio::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    AudioSource* MakeSource(const std::string& clip = "fx/half") {
        GameObject* o = GameObject::Create("Speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(clip);
        return s;
    }
    // Casting to a reference makes a different back end throw here instead of yielding a null
    // pointer.
    HeadlessAudioBackend& Headless() { return dynamic_cast<HeadlessAudioBackend&>(Audio::Backend()); }
    std::filesystem::path dir;
};

// The missing name is looked up twice before the log is counted, so a second line for it would
// show.
TEST_F(AudioSourceTest, ClipsAreFoundByNameOnceAndMissingNamesLogOnce) {
    AudioClip a = Audio::Clip("fx/half");
    ASSERT_FALSE(a.IsNone());
    EXPECT_EQ(Audio::Clip("fx/half"), a);
    EXPECT_NEAR(Audio::ClipLength(a), 0.5, 1e-6);

    EXPECT_TRUE(Audio::Clip("fx/nothing").IsNone());
    EXPECT_TRUE(Audio::Clip("fx/nothing").IsNone());
    int lines = 0;
    for (const auto& l : Log::Captured()) lines += l.find("Sound not found: fx/nothing") != std::string::npos;
    EXPECT_EQ(lines, 1);
    AudioSource* s = MakeSource("fx/nothing");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
}

// Counted in game time, the clip would be over after 0.5 / 1.2 = 0.42 s and the check at 0.48 s
// would fail. The second step reaches 0.52 s, just past the true end.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthOfRealTimeWhateverTheGameSpeed) {
    Time::timeScale = 1.2f;  // the fight's speed does not shorten a sound
    AudioSource* s = MakeSource();
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    RunFor(0.48f);
    EXPECT_TRUE(s->isPlaying());
    RunFor(0.04f);
    EXPECT_FALSE(s->isPlaying());
    Time::timeScale = 1;
}

// At double pitch the half-second clip lasts 0.25 s, between the checks at 0.22 s and 0.26 s.
TEST_F(AudioSourceTest, PitchChangesHowLongASoundLasts) {
    AudioSource* s = MakeSource();
    s->pitch = 2;
    s->Play();
    RunFor(0.22f);
    EXPECT_TRUE(s->isPlaying());
    RunFor(0.04f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
    AudioSource* s = MakeSource();
    s->loop = true;
    s->Play();
    // Four times the clip's length, so only looping can keep it sounding.
    RunFor(2.f);
    EXPECT_TRUE(s->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipButDoNotCountAsPlaying) {
    AudioSource* s = MakeSource();
    s->PlayOneShot("fx/tick");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Audio::Backend().PlayingCount(), 1);
    s->Play();
    s->PlayOneShot("fx/tick");
    EXPECT_TRUE(s->isPlaying());
    // No time has passed, so the first tick still sounds: two ticks and the clip. A source's
    // one-shots are not merged within a frame, unlike those started through Audio itself.
    EXPECT_EQ(Audio::Backend().PlayingCount(), 3);
    s->Stop();  // stops the one-shots too
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClipOnOneChannel) {
    AudioSource* s = MakeSource();
    s->Play();
    RunFor(0.3f);
    s->Play();
    EXPECT_EQ(Audio::Backend().PlayingCount(), 1);
    // 0.6 s after the first start, when an unrestarted clip would already have ended.
    RunFor(0.3f);
    EXPECT_TRUE(s->isPlaying());  // 0.3 s into the restarted clip
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectSilencesIt) {
    AudioSource* s = MakeSource();
    s->Play();
    s->PlayOneShot("fx/tick");
    s->gameObject()->SetActive(false);
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
    s->Play();  // an inactive source plays nothing
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);

    AudioSource* t = MakeSource();
    // A looping clip cannot run out in the frame stepped below, so silence there comes from the
    // destruction.
    t->loop = true;
    t->Play();
    GameObject::Destroy(t->gameObject());
    Frames(1);
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDelayedPlay) {
    GameObject* o = GameObject::Create("Music");
    // The object stays inactive while the clip and the flag are set, so activation finds both in
    // place.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip("fx/half");
    s->playOnAwake = true;
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    AudioSource* d = MakeSource();
    d->PlayDelayed(0.2f);
    RunFor(0.16f);
    EXPECT_FALSE(d->isPlaying());
    RunFor(0.06f);
    EXPECT_TRUE(d->isPlaying());

    // Stop also drops a start that is still pending: nothing sounds at 0.3 s, past the 0.2 s
    // delay.
    AudioSource* cancelled = MakeSource();
    cancelled->PlayDelayed(0.2f);
    cancelled->Stop();
    RunFor(0.3f);
    EXPECT_FALSE(cancelled->isPlaying());
}

TEST_F(AudioSourceTest, VolumesMultiplyAndTheMasterVolumeOutlivesABackendChange) {
    AudioSource* s = MakeSource();
    s->volume = 0.5f;
    s->Play();
    EXPECT_FLOAT_EQ(Headless().VoiceVolume(s->clipVoice()), 0.5f);

    // Set before the switch, so the new back end can only have the value if Audio hands it over.
    Audio::SetMasterVolume(0);
    HeadlessAudioBackend other;
    Audio::SetBackend(&other);
    EXPECT_FLOAT_EQ(other.MasterVolume(), 0.f);
    // Clips cached for the old back end are loaded again for the new one.
    AudioClip c = Audio::Clip("fx/half");
    EXPECT_TRUE(other.IsValid(c));
    EXPECT_NEAR(other.ClipLength(c), 0.5, 1e-6);
    // Audio holds a pointer to the local `other`, so it must let go before the test returns.
    Audio::SetBackend(nullptr);
}

// With the listener at x = 0, the expected pan is −x / 16, limited to ±1: −8 gives 0.5, −4 gives
// 0.25, and 40 would give −2.5 but stops at −1.
TEST_F(AudioSourceTest, PositionalSoundsArePannedAsTheScreenShowsThem) {
    Audio::SetListenerPosition({0, 0, -10});
    AudioSource* s = MakeSource();
    s->positional = true;
    // Screen right is world −x.
    s->transform().SetPosition({-8, 0, 0});
    s->Play();
    EXPECT_FLOAT_EQ(Headless().Pan(s->clipVoice()), 0.5f);
    s->transform().SetPosition({40, 0, 0});
    s->Play();
    EXPECT_FLOAT_EQ(Headless().Pan(s->clipVoice()), -1.f);

    Voice atPoint = Audio::PlayClipAtPoint(Audio::Clip("fx/tick"), {-4, 3, 0});
    EXPECT_FLOAT_EQ(Headless().Pan(atPoint), 0.25f);
}

// The first start in a frame gets a voice and repeats of the same clip get none, wherever they are
// placed. The limit is kept per clip, so the other sound brings the count to 2.
TEST_F(AudioSourceTest, OneClipStartedManyTimesInOneFrameIsHeardOnce) {
    // Forty coins landing in the same step: one coin sound, not a full mixer.
    const AudioClip coin = Audio::Clip("fx/tick");
    EXPECT_FALSE(Audio::PlayClipAtPoint(coin, {1, 0, 0}).IsNone());
    Log::StartCapture();
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(Audio::PlayClipAtPoint(coin, {static_cast<float>(i), 0, 0}).IsNone());
    EXPECT_FALSE(Audio::PlayOneShot(Audio::Clip("fx/half")).IsNone());  // another clip still plays
    EXPECT_EQ(Audio::Backend().PlayingCount(), 2);
    EXPECT_FALSE(Log::CapturedContains("busy"));
    Log::StopCapture();
    // The next frame it starts again, beside the first one.
    Frames(1, 1.f / 60);
    EXPECT_FALSE(Audio::PlayOneShot(coin).IsNone());
    // The 0.1 s tick outlasts one frame of 1/60 s, so the old coin, the new coin and the other
    // clip all sound.
    EXPECT_EQ(Audio::Backend().PlayingCount(), 3);
}

// A half-second clip spans 30 frames, so without a limit about thirty copies would overlap. Each
// new start still gets a voice, and the oldest ones give way.
TEST_F(AudioSourceTest, AClipStartedEveryFrameKeepsAFewVoicesTheNewestSounding) {
    // Bouncing coins, one landing a frame, each sound longer than the gap.
    const AudioClip coin = Audio::Clip("fx/half");
    std::vector<Voice> voices;
    Log::StartCapture();
    for (int i = 0; i < 40; ++i) {
        voices.push_back(Audio::PlayClipAtPoint(coin, {static_cast<float>(i), 0, 0}));
        EXPECT_FALSE(voices.back().IsNone());
        Frames(1, 1.f / 60);
    }
    EXPECT_EQ(Audio::Backend().PlayingCount(), Audio::MAX_VOICES_PER_CLIP);
    // True just for the last MAX_VOICES_PER_CLIP indexes, the newest starts.
    for (size_t i = 0; i < voices.size(); ++i)
        EXPECT_EQ(Audio::Backend().IsPlaying(voices[i]), i + Audio::MAX_VOICES_PER_CLIP >= voices.size()) << i;
    EXPECT_FALSE(Log::CapturedContains("busy"));
    Log::StopCapture();
    // A voice of the clip's own (an egg's source) is not counted or stopped.
    AudioSource* egg = MakeSource("fx/half");
    egg->Play();
    // One more start with the clip at its limit: room must come from the shared one-shots, not
    // from the source's voice.
    Audio::PlayOneShot(coin);
    EXPECT_TRUE(egg->isPlaying());
}

TEST_F(AudioSourceTest, ShuttingTheEngineDownSilencesEverySound) {
    Audio::PlayOneShot(Audio::Clip("fx/half"));
    MakeSource()->Play();
    EXPECT_EQ(Audio::Backend().PlayingCount(), 2);
    Engine::Get().Shutdown();
    EXPECT_EQ(Audio::Backend().PlayingCount(), 0);
    // Started again so that the fixture's teardown meets a running engine.
    Engine::Get().Init({});
}

}  // namespace
