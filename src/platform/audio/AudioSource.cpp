/*
 * Drives one object's sounds through the shared back end by holding on to the voices it was given.
 * Play keeps a single clip voice and PlayOneShot files its voices in a small ring, so Stop can
 * silence both kinds later. Disabling goes through Stop, and enabling may go through Play.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/GameObject.h"

namespace kav {

void AudioSource::SetClip(const std::string& name) { clip = Audio::Clip(name); }

float AudioSource::Pan() const { return positional ? Audio::PanFor(transform().position()) : 0.f; }

void AudioSource::Play() {
    AudioBackend& backend = Audio::Backend();
    CancelInvoke("PlayDelayed");
    // Stopping comes before the check below, so Play with no clip set or on an inactive object
    // still silences the previous playing.
    backend.Stop(clipVoice_);
    clipVoice_ = {};
    if (clip.IsNone() || !isActiveAndEnabled()) return;
    // The clip keeps one channel for as long as it plays; a looping clip
    // (music) holds it until stopped.
    clipVoice_ = backend.Play(clip, volume, loop, AudioBackend::ANY_CHANNEL, pitch);
    if (positional) backend.SetPan(clipVoice_, Pan());
}

void AudioSource::PlayDelayed(float delaySeconds) {
    if (delaySeconds <= 0) {
        Play();
        return;
    }
    Invoke("PlayDelayed", delaySeconds, [this] { Play(); });
}

void AudioSource::PlayOneShot(AudioClip oneShot, float volumeScale) {
    if (oneShot.IsNone() || !isActiveAndEnabled()) return;
    AudioBackend& backend = Audio::Backend();
    Voice v = backend.PlayOneShot(oneShot, volume * volumeScale, pitch);
    // A sound that got no channel must not push a tracked voice out of the ring.
    if (v.IsNone()) return;
    if (positional) backend.SetPan(v, Pan());
    oneShots_[static_cast<size_t>(nextOneShot_)] = v;
    // Wraps from 7 to 0, so a ninth one-shot takes the first one's slot.
    nextOneShot_ = (nextOneShot_ + 1) % MAX_TRACKED_ONE_SHOTS;
}

void AudioSource::PlayOneShot(const std::string& name, float volumeScale) { PlayOneShot(Audio::Clip(name), volumeScale); }

void AudioSource::Stop() {
    CancelInvoke("PlayDelayed");
    AudioBackend& backend = Audio::Backend();
    backend.Stop(clipVoice_);
    clipVoice_ = {};
    for (Voice& v : oneShots_) {
        backend.Stop(v);
        v = {};
    }
}

bool AudioSource::isPlaying() const { return !clipVoice_.IsNone() && Audio::Backend().IsPlaying(clipVoice_); }

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace kav
