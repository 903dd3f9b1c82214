/*
 * Imitates a mixer with bookkeeping alone. Play claims a slot in a fixed table of channels and
 * stamps it with a fresh serial, and the Voice it returns carries both. Later calls on a voice go
 * through Find, which turns a stale one away. Time moves only in Update: without it a sound that
 * does not loop would count as playing until stopped or replaced.
 */
#include "platform/audio/HeadlessAudioBackend.h"

#include "platform/audio/SoundFileInfo.h"
#include "platform/base/Log.h"
#include "platform/engine/Math.h"

#include <cmath>

namespace kav {

HeadlessAudioBackend::~HeadlessAudioBackend() { Shutdown(); }

void HeadlessAudioBackend::Shutdown() {
    StopAll();
    FreeClips();
}

bool HeadlessAudioBackend::LoadNative(const std::string& path, void*& native, double& length) {
    std::optional<double> seconds = SoundFileInfo::LengthSeconds(path);
    if (!seconds) return false;
    // There is no decoded sound to hold, so null is normal here, and Play asks IsValid instead of
    // looking at the native pointer.
    native = nullptr;
    length = *seconds;
    return true;
}

const HeadlessAudioBackend::Channel* HeadlessAudioBackend::Find(Voice voice) const {
    if (voice.channel < 0 || voice.channel >= CHANNEL_COUNT) return nullptr;
    const Channel& c = channels_[static_cast<size_t>(voice.channel)];
    // Stopping leaves the serial in place, so both tests are needed. If voice {3, 10} has been
    // replaced on channel 3 by serial 11, the older voice finds nothing.
    return c.playing && c.serial == voice.serial ? &c : nullptr;
}

namespace {
// The generation in the high half keeps clips that share an index apart: index 5 of generation 2
// becomes 0x200000005.
uint64_t KeyOf(AudioClip clip) { return (static_cast<uint64_t>(clip.generation) << 32) | clip.index; }
}  // namespace

int HeadlessAudioBackend::StartedCount(AudioClip clip) const {
    auto it = started_.find(KeyOf(clip));
    return it == started_.end() ? 0 : it->second;
}

Voice HeadlessAudioBackend::Play(AudioClip clip, float volume, bool loop, int channel, float pitch) {
    if (!IsValid(clip)) {
        Log::Warn("Play: no such clip ({}); nothing played", clip.index);
        return {};
    }
    ++started_[KeyOf(clip)];
    if (channel != ANY_CHANNEL && (channel < 0 || channel >= CHANNEL_COUNT)) {
        Log::Warn("Play: channel {} out of range 0..{}; nothing played", channel, CHANNEL_COUNT - 1);
        return {};
    }
    if (channel == ANY_CHANNEL) {
        for (int i = 0; i < CHANNEL_COUNT; ++i)
            if (!channels_[static_cast<size_t>(i)].playing) {
                channel = i;
                break;
            }
        if (channel == ANY_CHANNEL) {
            Log::Warn("Play: all {} channels are busy; sound dropped", CHANNEL_COUNT);
            return {};
        }
    }
    // A channel asked for by number is taken even while busy; the new serial then cuts the old
    // voice off from it.
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.serial = ++nextSerial_;
    c.playing = true;
    c.loop = loop;
    c.clip = clip;
    c.elapsed = 0;
    c.volume = Mathf::Clamp01(volume);
    c.pan = 0;
    c.pitch = Mathf::Clamp(pitch, MIN_PITCH, MAX_PITCH);
    return {channel, c.serial};
}

void HeadlessAudioBackend::Stop(Voice voice) {
    if (Channel* c = Find(voice)) c->playing = false;
}

void HeadlessAudioBackend::StopAll() {
    for (Channel& c : channels_) c.playing = false;
}

bool HeadlessAudioBackend::IsPlaying(Voice voice) const { return Find(voice) != nullptr; }

void HeadlessAudioBackend::SetVolume(Voice voice, float volume) {
    if (Channel* c = Find(voice)) c->volume = Mathf::Clamp01(volume);
}

float HeadlessAudioBackend::VoiceVolume(Voice voice) const {
    const Channel* c = Find(voice);
    return c ? c->volume : 0.f;
}

void HeadlessAudioBackend::SetPan(Voice voice, float pan) {
    if (Channel* c = Find(voice)) c->pan = Mathf::Clamp(pan, -1.f, 1.f);
}

float HeadlessAudioBackend::Pitch(Voice voice) const {
    const Channel* c = Find(voice);
    return c ? c->pitch : 1.f;
}

float HeadlessAudioBackend::Pan(Voice voice) const {
    const Channel* c = Find(voice);
    return c ? c->pan : 0.f;
}

// Kept apart from the channels, so VoiceVolume still reads a voice's own volume, without the
// master.
void HeadlessAudioBackend::SetMasterVolume(float volume) { master_ = Mathf::Clamp01(volume); }

int HeadlessAudioBackend::PlayingCount() const {
    int n = 0;
    for (const Channel& c : channels_) n += c.playing ? 1 : 0;
    return n;
}

double HeadlessAudioBackend::Elapsed(Voice voice) const {
    const Channel* c = Find(voice);
    return c ? c->elapsed : 0.0;
}

void HeadlessAudioBackend::Update(double seconds) {
    if (paused_ || seconds <= 0) return;
    for (Channel& c : channels_) {
        if (!c.playing) continue;
        // Elapsed counts clip seconds: a voice pitched up runs through its clip faster.
        c.elapsed += seconds * c.pitch;
        double length = ClipLength(c.clip);
        if (c.loop) {
            // Keeps the overshoot so the loop stays in time: 2.4 s into a 2 s clip becomes 0.4 s.
            // A zero length is left out because fmod by zero gives NaN.
            if (length > 0) c.elapsed = std::fmod(c.elapsed, length);
        } else if (c.elapsed >= length) {
            c.playing = false;
        }
    }
}

}  // namespace kav
