#pragma once
// Audio through SDL_mixer: clips are decoded whole into memory (Mix_Chunk)
// and mixed on CHANNEL_COUNT channels. Only one may exist at a time
// (SDL_mixer is global). Main thread only; SDL_mixer's end-of-sound
// callback, which runs on the audio thread, only posts the channel for
// Update to pick up.

#include "platform/audio/AudioBackend.h"

#include <array>
#include <mutex>
#include <vector>

namespace kav {

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;

    /// Opens the audio device; false (logged) when there is none. SDL's audio
    /// subsystem then stays up, holding no device (see the .cpp).
    bool Init();
    bool IsHeadless() const override { return false; }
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
    void PauseAll() override;
    void ResumeAll() override;
    int PlayingCount() const override;
    void Update(double seconds) override;

protected:
    bool LoadNative(const std::string& path, void*& native, double& length) override;
    void FreeNative(void* native) override;

private:
    static void OnChannelFinished(int channel);
    bool Owns(Voice voice) const;
    /// The chunk to play `native` at `pitch`: itself at 1, else a resampled copy.
    void* PitchedChunk(void* native, float pitch);

    struct Pitched {
        void* source;  // the clip's own Mix_Chunk
        int step;
        void* chunk;  // Mix_Chunk*
        uint8_t* buffer;  // owned; Mix_QuickLoad_RAW does not free it
    };
    std::vector<Pitched> pitched_;
    bool sixteenBit_ = false;
    bool warnedPitch_ = false;

    struct Channel {
        uint32_t serial = 0;
        float volume = 1;
    };
    std::array<Channel, CHANNEL_COUNT> channels_{};
    uint32_t nextSerial_ = 0;
    bool open_ = false;
    int frequency_ = 0, deviceChannels_ = 0, bytesPerSample_ = 0;

    static SdlAudioBackend* active_;
    std::mutex finishedMutex_;
    std::vector<int> finished_;  // filled by the audio thread
    std::vector<int> finishedTaken_;
};

}  // namespace kav
