/*
 * Picks the sound output and keeps the clip table the back ends share. A path leads through
 * byPath_ to a slot in clips_, and a handle pairs that slot with its generation. Record turns down
 * handles given out before FreeClips.
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/base/Log.h"

namespace kav {

std::unique_ptr<AudioBackend> AudioBackend::Create(bool headless) {
    if (!headless) {
        auto sdl = std::make_unique<SdlAudioBackend>();
        if (sdl->Init()) return sdl;
        Log::Warn("No audio device; sounds are kept silent (headless audio)");
    }
    return std::make_unique<HeadlessAudioBackend>();
}

// Frees no clips: the derived part, and its FreeNative, is already gone here, so a derived
// destructor has to call FreeClips itself.
AudioBackend::~AudioBackend() = default;

void AudioBackend::Shutdown() { FreeClips(); }

AudioClip AudioBackend::LoadClip(const std::string& path) {
    AudioClip cached = FindClip(path);
    if (!cached.IsNone()) return cached;
    void* native = nullptr;
    double length = 0;
    if (!LoadNative(path, native, length)) return {};
    // Slot 0 is reserved, so the first clip gets index 1. A failed load leaves no record and is
    // tried again next time.
    auto index = static_cast<uint32_t>(clips_.size());
    ClipRecord& r = clips_.emplace_back();
    r.path = path;
    r.length = length;
    r.native = native;
    r.generation = 1;
    r.alive = true;
    byPath_[path] = index;
    return {index, r.generation};
}

AudioClip AudioBackend::FindClip(const std::string& path) const {
    auto it = byPath_.find(path);
    if (it == byPath_.end()) return {};
    return {it->second, clips_[it->second].generation};
}

const AudioBackend::ClipRecord* AudioBackend::Record(AudioClip clip) const {
    if (clip.index == 0 || clip.index >= clips_.size()) return nullptr;
    const ClipRecord& r = clips_[clip.index];
    return r.alive && r.generation == clip.generation ? &r : nullptr;
}

double AudioBackend::ClipLength(AudioClip clip) const {
    const ClipRecord* r = Record(clip);
    return r ? r->length : 0;
}

void AudioBackend::FreeClips() {
    for (size_t i = 1; i < clips_.size(); ++i) {
        ClipRecord& r = clips_[i];
        if (!r.alive) continue;
        if (r.native) FreeNative(r.native);
        r.native = nullptr;
        r.alive = false;
        // Old handles such as {1, 1} stop matching; loading the path again appends a new slot.
        ++r.generation;
    }
    byPath_.clear();
}

}  // namespace kav
