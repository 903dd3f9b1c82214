#include "platform/audio/Audio.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/audio/SoundClip.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"

#include <filesystem>
#include <array>
#include <set>
#include <vector>

#ifndef KAVRONA_ASSETS_DIR
#define KAVRONA_ASSETS_DIR "assets"
#endif

namespace kav {

namespace {

struct AudioState {
    AudioBackend* backend = nullptr;
    std::unique_ptr<HeadlessAudioBackend> headless;
    // Bumped whenever the back end changes: clips cached under an older
    // serial belong to a back end that is gone.
    uint32_t serial = 1;
    std::string folder = std::string(KAVRONA_ASSETS_DIR) + "/sounds";
    float master = 1;
    Vector3 listener{};
    std::set<std::string> reportedMissing;
    // Frames counted by Update, and for each clip (by index) the frame a
    // one-shot of it last started in and its latest one-shot voices.
    uint64_t frame = 1;
    struct Started {
        AudioClip clip;
        uint64_t frame = 0;
        std::array<Voice, Audio::MAX_VOICES_PER_CLIP> voices{};
        size_t next = 0;  // the oldest of `voices`, replaced by the next start
    };
    std::vector<Started> startedIn;
};

AudioState& S() {
    static AudioState s;
    return s;
}

std::string FileFor(const std::string& name) {
    for (const char* ext : {".ogg", ".wav"}) {
        std::string path = S().folder + "/" + name + ext;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace

void Audio::EnsureBackend() {
    AudioState& s = S();
    if (s.backend) return;
    if (!s.headless) s.headless = std::make_unique<HeadlessAudioBackend>();
    s.backend = s.headless.get();
    s.backend->SetMasterVolume(s.master);
}

void Audio::SetBackend(AudioBackend* backend) {
    AudioState& s = S();
    if (backend == s.backend && backend) return;
    s.backend = backend;
    ++s.serial;
    if (backend) backend->SetMasterVolume(s.master);
}

AudioBackend& Audio::Backend() {
    EnsureBackend();
    return *S().backend;
}

void Audio::SetSoundsFolder(const std::string& folder) {
    S().folder = folder;
    S().reportedMissing.clear();
}

const std::string& Audio::SoundsFolder() { return S().folder; }

AudioClip Audio::Clip(const std::string& name) {
    if (name.empty()) return {};
    AudioBackend& backend = Backend();
    AudioState& s = S();
    if (auto known = Resources::TryLoad<SoundClip>(name)) {
        if (known->backendSerial == s.serial && backend.IsValid(known->clip)) return known->clip;
        if (!known->path.empty()) {
            known->clip = backend.LoadClip(known->path);
            known->backendSerial = s.serial;
        }
        return known->clip;
    }
    std::string path = FileFor(name);
    AudioClip clip = path.empty() ? AudioClip{} : backend.LoadClip(path);
    if (clip.IsNone()) {
        if (s.reportedMissing.insert(name).second) Log::Error("Sound not found: {}", name);
        return {};
    }
    auto record = std::make_shared<SoundClip>(SoundClip{name, path, clip, s.serial});
    Resources::Register<SoundClip>(name, [record] { return record; });
    Resources::Load<SoundClip>(name);  // into the cache
    return clip;
}

double Audio::ClipLength(AudioClip clip) { return Backend().ClipLength(clip); }

void Audio::SetMasterVolume(float volume) {
    S().master = Mathf::Clamp01(volume);
    if (S().backend) S().backend->SetMasterVolume(S().master);
}

float Audio::MasterVolume() { return S().master; }

void Audio::SetListenerPosition(Vector3 position) { S().listener = position; }

Vector3 Audio::ListenerPosition() { return S().listener; }

float Audio::PanFor(Vector3 position) {
    return Mathf::Clamp((S().listener.x - position.x) / PAN_FULL_DISTANCE, -1.f, 1.f);
}

Voice Audio::PlayOneShot(AudioClip clip, float volume, float pitch) {
    if (clip.IsNone()) return {};
    // A score of coins landing and bouncing would each start the same clip
    // and soon hold every channel: copies started together sound as one, and
    // a clip keeps a few voices at most, the oldest giving way to the newest.
    AudioBackend& backend = Backend();
    AudioState& s = S();
    if (clip.index >= s.startedIn.size()) s.startedIn.resize(clip.index + 1);
    AudioState::Started& started = s.startedIn[clip.index];
    if (!(started.clip == clip)) started = {clip};
    if (started.frame == s.frame) return {};
    Voice& oldest = started.voices[started.next];
    if (!oldest.IsNone()) backend.Stop(oldest);
    Voice v = backend.PlayOneShot(clip, volume, pitch);
    oldest = v;
    if (!v.IsNone()) {
        started.frame = s.frame;
        started.next = (started.next + 1) % started.voices.size();
    }
    return v;
}

Voice Audio::PlayClipAtPoint(AudioClip clip, Vector3 position, float volume, float pitch) {
    Voice v = PlayOneShot(clip, volume, pitch);
    if (!v.IsNone()) Backend().SetPan(v, PanFor(position));
    return v;
}

void Audio::StopAll() {
    if (S().backend) S().backend->StopAll();
}

void Audio::Update(double realSeconds) {
    ++S().frame;
    if (S().backend) S().backend->Update(realSeconds);
}

void Audio::ResetForTests() {
    AudioState& s = S();
    if (s.backend) s.backend->StopAll();
    s.backend = nullptr;
    s.headless.reset();
    ++s.serial;
    s.master = 1;
    s.listener = {};
    s.reportedMissing.clear();
    s.startedIn.clear();
    s.folder = std::string(KAVRONA_ASSETS_DIR) + "/sounds";
}

}  // namespace kav
