#pragma once
// How long a sound file plays, read from its headers without decoding:
// what the headless audio back end needs to "play" a clip for its length.

#include <optional>
#include <string>

namespace kav {

class SoundFileInfo {
public:
    /// Seconds of sound in a WAV (PCM or any format with a byte rate) or an
    /// Ogg Vorbis or Ogg Opus file; empty (logged) when the file is missing
    /// or not one of these.
    static std::optional<double> LengthSeconds(const std::string& path);
};

}  // namespace kav
