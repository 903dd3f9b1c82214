#pragma once
// Sound output: clips loaded once by path, played on channels, with a volume
// per voice and a master volume. SdlAudioBackend plays through SDL_mixer;
// HeadlessAudioBackend plays nothing but keeps every voice "playing" for its
// clip's length of the time the caller passes to Update, so rules that ask
// whether a sound is still playing work in tests and headless runs.
//
// Main thread only. The engine calls Update once per frame.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kav {

class AudioBackend {
public:
    static constexpr int CHANNEL_COUNT = 32;
    static constexpr int ANY_CHANNEL = -1;
    static constexpr float MIN_PITCH = 0.25f;
    static constexpr float MAX_PITCH = 4.f;

    /// The SDL_mixer back end, or the headless one when `headless` is set or
    /// no audio device opens (logged). Never null.
    static std::unique_ptr<AudioBackend> Create(bool headless);

    virtual ~AudioBackend();
    virtual bool IsHeadless() const = 0;
    /// Stops every voice and frees every clip; clips and voices read as gone.
    virtual void Shutdown();

    /// A WAV or Ogg file, loaded once and then found by its path. No clip
    /// (logged) when it cannot be read.
    AudioClip LoadClip(const std::string& path);
    AudioClip FindClip(const std::string& path) const;
    bool IsValid(AudioClip clip) const { return Record(clip) != nullptr; }
    /// Seconds; 0 for no clip.
    double ClipLength(AudioClip clip) const;

    /// Starts `clip` at `volume` (0..1) on `channel` (0 .. CHANNEL_COUNT-1,
    /// stopping what played there) or on a free channel. `loop` repeats it
    /// until stopped. `pitch` (clamped to MIN_PITCH..MAX_PITCH) plays it
    /// faster and higher (> 1) or slower and lower (< 1), so a non-looping
    /// voice lasts the clip's length / pitch. No voice (logged) when the clip
    /// is none or no channel is free.
    virtual Voice Play(AudioClip clip, float volume = 1, bool loop = false, int channel = ANY_CHANNEL,
                       float pitch = 1) = 0;
    /// A sound nobody needs to stop or change.
    Voice PlayOneShot(AudioClip clip, float volume = 1, float pitch = 1) {
        return Play(clip, volume, false, ANY_CHANNEL, pitch);
    }
    virtual void Stop(Voice voice) = 0;
    virtual void StopAll() = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    /// The voice's own volume, 0 when it is not playing.
    virtual float VoiceVolume(Voice voice) const = 0;
    /// -1 full left, 0 centre, 1 full right.
    virtual void SetPan(Voice voice, float pan) = 0;
    /// Scales every voice, 0..1.
    virtual void SetMasterVolume(float volume) = 0;
    float MasterVolume() const { return master_; }
    /// Holds every voice where it is (the window lost focus) and lets them go on.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual int PlayingCount() const = 0;
    /// Once per frame: `seconds` is the time since the last call (headless
    /// voices advance by it; SDL plays in real time and ignores it).
    virtual void Update(double seconds) = 0;

protected:
    struct ClipRecord {
        std::string path;
        double length = 0;
        void* native = nullptr;  // Mix_Chunk* for SDL_mixer; null headless
        uint32_t generation = 0;
        bool alive = false;
    };

    /// Reads `path`: the back end's own object (may be null) and its length.
    virtual bool LoadNative(const std::string& path, void*& native, double& length) = 0;
    virtual void FreeNative(void* native) = 0;
    const ClipRecord* Record(AudioClip clip) const;
    /// Frees every clip (Shutdown; also from a derived destructor).
    void FreeClips();

    float master_ = 1;

private:
    std::vector<ClipRecord> clips_ = std::vector<ClipRecord>(1);  // slot 0 is "no clip"
    std::map<std::string, uint32_t> byPath_;
};

}  // namespace kav
