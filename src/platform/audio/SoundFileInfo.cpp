/*
 * Works out a sound's length by reading the whole file into memory and picking a few fields out of
 * its bytes. LengthSeconds tells the format by the leading bytes, not by the file name, and hands
 * the buffer to a WAV or an Ogg reader. The first divides the data size by the byte rate, the
 * second the last sample position by the sample rate.
 */
#include "platform/audio/SoundFileInfo.h"

#include "platform/base/Log.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kav {

namespace {

// Little-endian whatever the host's byte order: bytes 44 AC read as 0xAC44, or 44100. The caller
// must make sure the bytes are there.
uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return U16(p) | U16(p + 2) << 16; }
uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32; }

std::optional<double> WavLength(const std::vector<uint8_t>& f, const std::string& path) {
    uint32_t byteRate = 0;
    // Past the 12-byte RIFF/WAVE header, which LengthSeconds has already checked.
    size_t pos = 12;
    while (pos + 8 <= f.size()) {
        const uint8_t* chunk = f.data() + pos;
        uint64_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && pos + 8 + 16 <= f.size()) {
            byteRate = U32(chunk + 8 + 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            // Streamed writers leave the size unset: take the rest of the file.
            uint64_t available = f.size() - (pos + 8);
            if (size > available) size = available;
            // For example, 88200 bytes at 176400 bytes a second is 0.5 s.
            return static_cast<double>(size) / byteRate;
        }
        pos += 8 + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    Log::Error("{}: a WAV file without a format and data chunk", path);
    return std::nullopt;
}

std::optional<double> OggLength(const std::vector<uint8_t>& f, const std::string& path) {
    // First page: the stream's identification header.
    if (f.size() < 27 + 1) return std::nullopt;
    uint32_t serial = U32(f.data() + 14);
    size_t segments = f[26];
    size_t packet = 27 + segments;
    // 19 bytes are enough for the reads below; the furthest, the Vorbis rate, ends at byte 16.
    if (packet + 19 > f.size()) {
        Log::Error("{}: an Ogg file cut short", path);
        return std::nullopt;
    }
    const uint8_t* id = f.data() + packet;
    double rate = 0;
    uint64_t preSkip = 0;
    if (id[0] == 1 && std::memcmp(id + 1, "vorbis", 6) == 0) {
        rate = U32(id + 12);
    } else if (std::memcmp(id, "OpusHead", 8) == 0) {
        rate = 48000;  // Opus positions always count at 48 kHz
        preSkip = U16(id + 10);
    } else {
        Log::Error("{}: an Ogg file that is neither Vorbis nor Opus", path);
        return std::nullopt;
    }
    if (rate <= 0) return std::nullopt;
    // The last page of the stream holds the position of its last sample.
    for (size_t i = f.size() - 27 + 1; i-- > 0;) {
        // The scan runs backwards from the last place a 27-byte page header fits, so the first
        // match is the latest page. The serial test passes over pages of other streams in the same
        // file.
        if (std::memcmp(f.data() + i, "OggS", 4) != 0 || U32(f.data() + i + 14) != serial) continue;
        uint64_t granule = U64(f.data() + i + 6);
        if (granule == UINT64_MAX) continue;  // a page on which no packet ends
        // Opus positions include the pre-skip: 48312 with 312 to skip leaves 48000 samples, 1 s. A
        // position below the pre-skip gives 0 instead of wrapping round.
        return static_cast<double>(granule > preSkip ? granule - preSkip : 0) / rate;
    }
    Log::Error("{}: an Ogg file without a final page", path);
    return std::nullopt;
}

}  // namespace

std::optional<double> SoundFileInfo::LengthSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Cannot open sound {}", path);
        return std::nullopt;
    }
    std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() >= 12 && std::memcmp(f.data(), "RIFF", 4) == 0 && std::memcmp(f.data() + 8, "WAVE", 4) == 0)
        return WavLength(f, path);
    if (f.size() >= 4 && std::memcmp(f.data(), "OggS", 4) == 0) return OggLength(f, path);
    Log::Error("{} is not a WAV or Ogg sound", path);
    return std::nullopt;
}

}  // namespace kav
