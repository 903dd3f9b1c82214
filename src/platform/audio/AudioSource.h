#pragma once
// AudioSource: a sound player on an object — the egg's voice, the
// announcer's, the music player. It plays its own `clip` (Play, which
// `isPlaying` reports) and any number of one-shots on top (PlayOneShot,
// which `isPlaying` does NOT report: a rule "if the source is not already
// playing" asks about its clip only).
//
// Volumes multiply: the source's `volume`, a one-shot's volume scale and the
// master volume (Audio::SetMasterVolume). With `positional` set, each sound
// is panned by the object's position against the listener when it starts.
// Disabling, deactivating or destroying the source stops what it plays
// (including its one-shots), as a pooled object going back to its pool
// falls silent.
//
// Clips are found by name through Audio::Clip ("fx/jump"). Main thread only.

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"
#include "platform/engine/Behaviour.h"

#include <array>
#include <string>

namespace kav {

class AudioSource : public Behaviour {
public:
    /// At most this many one-shots of one source are kept track of for Stop;
    /// older ones play on to their end.
    static constexpr int MAX_TRACKED_ONE_SHOTS = 8;

    AudioClip clip;
    /// 0..1.
    float volume = 1;
    /// Faster and higher above 1 (AudioBackend::MIN_PITCH..MAX_PITCH).
    float pitch = 1;
    bool loop = false;
    /// Play `clip` when the object becomes active.
    bool playOnAwake = false;
    bool positional = false;

    /// Sets `clip` by name (no clip, logged once, when there is none).
    void SetClip(const std::string& name);

    /// Starts `clip` from its beginning, stopping the clip's previous playing.
    void Play();
    /// Plays `clip` after `delaySeconds` of game time (an Invoke named
    /// "PlayDelayed": dropped with the source, cancelled by Stop).
    void PlayDelayed(float delaySeconds);
    /// Plays `oneShot` once at `volumeScale` × `volume`, over whatever plays.
    void PlayOneShot(AudioClip oneShot, float volumeScale = 1);
    void PlayOneShot(const std::string& name, float volumeScale = 1);
    /// Stops the clip and the tracked one-shots.
    void Stop();
    /// The clip started by Play is still sounding (one-shots do not count).
    bool isPlaying() const;
    /// The voice of the clip (for tests and back-end reads).
    Voice clipVoice() const { return clipVoice_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float Pan() const;

    Voice clipVoice_;
    std::array<Voice, MAX_TRACKED_ONE_SHOTS> oneShots_{};
    int nextOneShot_ = 0;
};

}  // namespace kav
