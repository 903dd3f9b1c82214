/*
 * Checks an uploaded picture by walking its markers. Problem keeps one offset and moves it from
 * segment to segment by the stored lengths; compressed scan data has no length, so EndOfScanData
 * searches for the marker after it. The walk ends at the first fault or at the end marker.
 */
#include "server/Jpeg.h"

#include <cstdint>

#include "server/Png.h"

namespace kav::server::Jpeg {

namespace {

std::uint8_t At(std::string_view file, std::size_t i) { return static_cast<std::uint8_t>(file[i]); }

bool IsFrameHeader(std::uint8_t marker) {
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Where the entropy-coded data that starts at `i` ends: the next marker that
// is neither a stuffed zero nor a restart. npos when the file ends first.
std::size_t EndOfScanData(std::string_view file, std::size_t i) {
    // Stopping one byte early keeps the look at i + 1 inside the file. For a run of FF bytes the
    // last one is returned, as the one next to the marker code.
    for (; i + 1 < file.size(); ++i) {
        if (At(file, i) != 0xFF) continue;
        const std::uint8_t next = At(file, i + 1);
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) continue;
        return i;
    }
    return std::string_view::npos;
}

}  // namespace

bool LooksLikeJpeg(std::string_view file) {
    return file.size() >= 3 && At(file, 0) == 0xFF && At(file, 1) == 0xD8 && At(file, 2) == 0xFF;
}

std::string Problem(std::string_view file) {
    if (!LooksLikeJpeg(file)) return "no JPEG start";
    bool frame = false;
    bool scan = false;
    // Offset 2 is just past the start marker; the third byte, already known to be FF, begins the
    // first segment.
    std::size_t i = 2;
    while (true) {
        if (i + 1 >= file.size() || At(file, i) != 0xFF) return "a segment does not start with a marker";
        while (i + 1 < file.size() && At(file, i + 1) == 0xFF) ++i;  // fill bytes
        if (i + 1 >= file.size()) return "the file ends inside a marker";
        const std::uint8_t marker = At(file, i + 1);
        i += 2;
        if (marker == 0xD9) {
            if (!frame || !scan) return "no frame or no scan before the end";
            // The end marker must be the file's last two bytes, so data appended to a picture is
            // refused.
            return i == file.size() ? "" : "bytes after the end";
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
        if (i + 2 > file.size()) return "the file ends inside a segment's length";
        // The length is big-endian and counts its own two bytes: 00 11 means 17, two for the
        // length and 15 of content. Below 2 it would be impossible.
        const std::size_t length = (static_cast<std::size_t>(At(file, i)) << 8) | At(file, i + 1);
        if (length < 2 || i + length > file.size()) return "a segment runs past the end of the file";
        if (IsFrameHeader(marker)) {
            // Eight bytes cover the length, the precision, both sides and the component count, so
            // the reads up to i + 6 stay inside the segment.
            if (length < 8) return "a frame header is too short";
            const std::uint32_t height = (static_cast<std::uint32_t>(At(file, i + 3)) << 8) | At(file, i + 4);
            const std::uint32_t width = (static_cast<std::uint32_t>(At(file, i + 5)) << 8) | At(file, i + 6);
            if (width < 1 || height < 1 || width > Png::MAX_SIDE || height > Png::MAX_SIDE)
                return "the picture is not 1 to 4096 pixels a side";
            frame = true;
        }
        i += length;
        if (marker == 0xDA) {
            if (!frame) return "a scan before the frame header";
            scan = true;
            // The walk goes on from the marker found here, so a file with several scans passes
            // through this step once for each.
            i = EndOfScanData(file, i);
            if (i == std::string_view::npos) return "the scan data runs to the end of the file";
        }
    }
}

}  // namespace kav::server::Jpeg
