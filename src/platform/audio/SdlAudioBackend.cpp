#include "platform/audio/SdlAudioBackend.h"

#include "platform/base/Log.h"
#include "platform/engine/Math.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace kav {

namespace {
constexpr int FREQUENCY = 44100;
constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_SAMPLES = 1024;  // about 23 ms at 44.1 kHz

constexpr float PITCH_STEP = 0.05f;  // pitches closer than this share one resampled copy

int MixVolume(float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioBackend* SdlAudioBackend::active_ = nullptr;

SdlAudioBackend::~SdlAudioBackend() { Shutdown(); }

bool SdlAudioBackend::Init() {
    if (open_) return true;
    if (active_) {
        Log::Error("A second SDL audio back end was started; only one can play");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warn("SDL audio did not start: {}", SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warn("SDL_mixer has no Ogg support: {}", Mix_GetError());
    if (Mix_OpenAudio(FREQUENCY, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, BUFFER_SAMPLES) != 0) {
        Log::Warn("Cannot open an audio device: {}", Mix_GetError());
        Mix_Quit();
        // SDL's audio subsystem is left up. Quitting it waits out the nap of
        // SDL's ALSA device watcher (a thread that looks for new devices
        // every 100 ms), and a machine without a sound device would pay that
        // at every start, before its first frame. It holds no device.
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &deviceChannels_);
    sixteenBit_ = format == AUDIO_S16SYS;
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(CHANNEL_COUNT);
    active_ = this;
    Mix_ChannelFinished(&SdlAudioBackend::OnChannelFinished);
    open_ = true;
    Log::Info("Audio: {} Hz, {} channels, driver {}", frequency_, deviceChannels_,
              SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

void SdlAudioBackend::Shutdown() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    FreeClips();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    active_ = nullptr;
    open_ = false;
}

// Runs on the audio thread with SDL_mixer's lock held: calling Mix_* here
// deadlocks, so the channel is only noted for Update.
void SdlAudioBackend::OnChannelFinished(int channel) {
    SdlAudioBackend* self = active_;
    if (!self) return;
    std::lock_guard<std::mutex> lock(self->finishedMutex_);
    self->finished_.push_back(channel);
}

bool SdlAudioBackend::LoadNative(const std::string& path, void*& native, double& length) {
    if (!open_) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error("Cannot load sound {}: {}", path, Mix_GetError());
        return false;
    }
    // The chunk is decoded to the device's format, so its byte count gives
    // the length exactly.
    double bytesPerSecond = static_cast<double>(frequency_) * deviceChannels_ * bytesPerSample_;
    length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0;
    native = chunk;
    return true;
}

void SdlAudioBackend::FreeNative(void* native) {
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->source == native) {
            Mix_FreeChunk(static_cast<Mix_Chunk*>(it->chunk));  // halts any channel still playing it
            SDL_free(it->buffer);
            it = pitched_.erase(it);
        } else {
            ++it;
        }
    }
    Mix_FreeChunk(static_cast<Mix_Chunk*>(native));
}

// SDL_mixer has no pitch of its own: a pitched sound plays a resampled copy,
// made once per clip and pitch step on the main thread (a fight sound of a
// fraction of a second resamples in well under a millisecond).
void* SdlAudioBackend::PitchedChunk(void* native, float pitch) {
    int step = static_cast<int>(std::lround(pitch / PITCH_STEP));
    if (step == static_cast<int>(std::lround(1.f / PITCH_STEP))) return native;
    if (!sixteenBit_ || deviceChannels_ <= 0) {
        if (!warnedPitch_) Log::Warn("Audio device format has no pitch support; sounds play unpitched");
        warnedPitch_ = true;
        return native;
    }
    for (const Pitched& p : pitched_)
        if (p.source == native && p.step == step) return p.chunk;
    auto* src = static_cast<Mix_Chunk*>(native);
    const double ratio = step * PITCH_STEP;
    const size_t frameBytes = sizeof(Sint16) * static_cast<size_t>(deviceChannels_);
    const size_t frames = src->alen / frameBytes;
    const auto outFrames = static_cast<size_t>(static_cast<double>(frames) / ratio);
    if (frames < 2 || outFrames < 1) return native;
    auto* out = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));
    if (!out) return native;
    const auto* in = reinterpret_cast<const Sint16*>(src->abuf);
    auto* o = reinterpret_cast<Sint16*>(out);
    const auto ch = static_cast<size_t>(deviceChannels_);
    for (size_t i = 0; i < outFrames; ++i) {
        double pos = static_cast<double>(i) * ratio;
        auto a = static_cast<size_t>(pos);
        if (a >= frames - 1) a = frames - 2;
        double t = std::min(1.0, pos - static_cast<double>(a));
        for (size_t c = 0; c < ch; ++c) {
            double v = in[a * ch + c] * (1 - t) + in[(a + 1) * ch + c] * t;
            o[i * ch + c] = static_cast<Sint16>(std::lround(v));
        }
    }
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(out, static_cast<Uint32>(outFrames * frameBytes));
    if (!chunk) {
        SDL_free(out);
        return native;
    }
    pitched_.push_back({native, step, chunk, out});
    return chunk;
}

bool SdlAudioBackend::Owns(Voice voice) const {
    if (!open_ || voice.channel < 0 || voice.channel >= CHANNEL_COUNT) return false;
    return channels_[static_cast<size_t>(voice.channel)].serial == voice.serial && Mix_Playing(voice.channel) != 0;
}

Voice SdlAudioBackend::Play(AudioClip clip, float volume, bool loop, int channel, float pitch) {
    const ClipRecord* r = Record(clip);
    if (!open_ || !r || !r->native) {
        Log::Warn("Play: no such clip ({}); nothing played", clip.index);
        return {};
    }
    if (channel != ANY_CHANNEL && (channel < 0 || channel >= CHANNEL_COUNT)) {
        Log::Warn("Play: channel {} out of range 0..{}; nothing played", channel, CHANNEL_COUNT - 1);
        return {};
    }
    void* chunk = PitchedChunk(r->native, Mathf::Clamp(pitch, MIN_PITCH, MAX_PITCH));
    int used = Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(chunk), loop ? -1 : 0);
    if (used < 0 || used >= CHANNEL_COUNT) {
        Log::Warn("Play {}: {}", r->path, Mix_GetError());
        return {};
    }
    Channel& c = channels_[static_cast<size_t>(used)];
    c.serial = ++nextSerial_;
    c.volume = Mathf::Clamp01(volume);
    Mix_Volume(used, MixVolume(c.volume));
    Mix_SetPanning(used, 255, 255);
    return {used, c.serial};
}

void SdlAudioBackend::Stop(Voice voice) {
    if (Owns(voice)) Mix_HaltChannel(voice.channel);
}

void SdlAudioBackend::StopAll() {
    if (open_) Mix_HaltChannel(-1);
}

bool SdlAudioBackend::IsPlaying(Voice voice) const { return Owns(voice); }

void SdlAudioBackend::SetVolume(Voice voice, float volume) {
    if (!Owns(voice)) return;
    channels_[static_cast<size_t>(voice.channel)].volume = Mathf::Clamp01(volume);
    Mix_Volume(voice.channel, MixVolume(volume));
}

float SdlAudioBackend::VoiceVolume(Voice voice) const {
    return Owns(voice) ? channels_[static_cast<size_t>(voice.channel)].volume : 0.f;
}

void SdlAudioBackend::SetPan(Voice voice, float pan) {
    if (!Owns(voice)) return;
    // Equal loudness across the field: full on the near side, fading on the far one.
    float p = Mathf::Clamp(pan, -1.f, 1.f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p)));
    Mix_SetPanning(voice.channel, left, right);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    master_ = Mathf::Clamp01(volume);
    if (open_) Mix_MasterVolume(MixVolume(master_));
}

void SdlAudioBackend::PauseAll() {
    if (open_) Mix_Pause(-1);
}

void SdlAudioBackend::ResumeAll() {
    if (open_) Mix_Resume(-1);
}

int SdlAudioBackend::PlayingCount() const { return open_ ? Mix_Playing(-1) : 0; }

void SdlAudioBackend::Update(double) {
    {
        std::lock_guard<std::mutex> lock(finishedMutex_);
        finishedTaken_.swap(finished_);
    }
    // A channel may have been started again since it finished; only a channel
    // that is still quiet gives up its voice.
    for (int channel : finishedTaken_)
        if (channel >= 0 && channel < CHANNEL_COUNT && !Mix_Playing(channel)) channels_[static_cast<size_t>(channel)].serial = 0;
    finishedTaken_.clear();
}

}  // namespace kav
