#pragma once
// Audio that plays nothing: a voice is "playing" from Play until its clip's
// length of Update time has passed (looping voices until stopped). Channels,
// volumes and pans are kept as SDL_mixer would, so tests can read them.

#include "platform/audio/AudioBackend.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace kav {

class HeadlessAudioBackend : public AudioBackend {
public:
    ~HeadlessAudioBackend() override;
    bool IsHeadless() const override { return true; }
    void Shutdown() override;

    Voice Play(AudioClip clip, float volume = 1, bool loop = false, int channel = ANY_CHANNEL,
               float pitch = 1) override;
    void Stop(Voice voice) override;
    void StopAll() override;
    bool IsPlaying(Voice voice) const override;
    void SetVolume(Voice voice, float volume) override;
    float VoiceVolume(Voice voice) const override;
    void SetPan(Voice voice, float pan) override;
    void SetMasterVolume(float volume) override;
    void PauseAll() override { paused_ = true; }
    void ResumeAll() override { paused_ = false; }
    int PlayingCount() const override;
    void Update(double seconds) override;

    /// Seconds of its clip the voice has played (real seconds × pitch); 0
    /// when it is not playing.
    double Elapsed(Voice voice) const;
    float Pan(Voice voice) const;
    /// 1 when it is not playing.
    float Pitch(Voice voice) const;
    /// How many times `clip` has been started since the back end was made
    /// (a short clip that has already ended counts too).
    int StartedCount(AudioClip clip) const;

protected:
    bool LoadNative(const std::string& path, void*& native, double& length) override;
    void FreeNative(void*) override {}

private:
    struct Channel {
        uint32_t serial = 0;
        bool playing = false;
        bool loop = false;
        AudioClip clip;
        double elapsed = 0;
        float volume = 1;
        float pan = 0;
        float pitch = 1;
    };
    const Channel* Find(Voice voice) const;
    Channel* Find(Voice voice) { return const_cast<Channel*>(static_cast<const HeadlessAudioBackend*>(this)->Find(voice)); }

    std::array<Channel, CHANNEL_COUNT> channels_{};
    /// Starts by clip (index and generation), one entry per clip ever played.
    std::unordered_map<uint64_t, int> started_;
    uint32_t nextSerial_ = 0;
    bool paused_ = false;
};

}  // namespace kav
