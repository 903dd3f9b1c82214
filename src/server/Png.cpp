#include "server/Png.h"

#include <zlib.h>

#include <array>
#include <fmt/format.h>

namespace kav::server {

namespace {

constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
/// The most inflated bytes a picture may have (4096 × 4096 RGBA, 16 bit).
constexpr std::uint64_t MAX_RAW = 4096ull * (1 + 4096ull * 8);

std::uint32_t ReadU32(std::string_view s, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

void WriteU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void WriteChunk(std::string& out, const char type[4], std::string_view data) {
    WriteU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body.append(data);
    out += body;
    WriteU32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                   static_cast<uInt>(body.size()))));
}

/// Channels of a colour type, 0 for a type PNG does not have.
int ChannelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;  // grey
        case 2: return 3;  // RGB
        case 3: return 1;  // palette
        case 4: return 2;  // grey and alpha
        case 6: return 4;  // RGBA
        default: return 0;
    }
}

bool DepthAllowed(int colourType, int depth) {
    switch (colourType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2: case 4: case 6: return depth == 8 || depth == 16;
        default: return false;
    }
}

/// Bytes of one row of `width` pixels, with its filter byte.
std::uint64_t RowBytes(std::uint64_t width, int bitsPerPixel) { return 1 + (width * bitsPerPixel + 7) / 8; }

struct Header {
    std::uint32_t width = 0, height = 0;
    int bitsPerPixel = 0;
    bool interlaced = false;
};

// The rows an image of this header inflates to, pass by pass (Adam7 has seven
// reduced images; a pass with no columns or rows has no bytes at all).
std::vector<std::pair<std::uint64_t, std::uint64_t>> RowsOf(const Header& h) {
    if (!h.interlaced) return {{h.height, RowBytes(h.width, h.bitsPerPixel)}};
    static constexpr std::array<std::array<int, 4>, 7> PASSES = {{
        {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2},
    }};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> rows;
    for (auto [x0, y0, dx, dy] : PASSES) {
        std::uint64_t cols = h.width > static_cast<std::uint32_t>(x0) ? (h.width - x0 + dx - 1) / dx : 0;
        std::uint64_t lines = h.height > static_cast<std::uint32_t>(y0) ? (h.height - y0 + dy - 1) / dy : 0;
        if (cols > 0 && lines > 0) rows.push_back({lines, RowBytes(cols, h.bitsPerPixel)});
    }
    return rows;
}

std::string CheckPixels(const Header& h, const std::string& compressed) {
    std::uint64_t expected = 0;
    auto rows = RowsOf(h);
    for (auto [lines, bytes] : rows) expected += lines * bytes;
    if (expected > MAX_RAW) return "the picture is too large";
    std::string raw(expected + 1, '\0');  // one spare byte shows data beyond the end
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return "zlib cannot be started";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(raw.data());
    z.avail_out = static_cast<uInt>(raw.size());
    int code = inflate(&z, Z_FINISH);
    std::uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (code != Z_STREAM_END) return "the pixel data does not inflate";
    if (produced != expected) return fmt::format("the pixel data has {} bytes, not {}", produced, expected);
    std::uint64_t at = 0;
    for (auto [lines, bytes] : rows)
        for (std::uint64_t line = 0; line < lines; ++line, at += bytes)
            if (static_cast<unsigned char>(raw[at]) > 4) return "a row has an unknown filter";
    return {};
}

}  // namespace

std::string Png::Encode(const Rgba& picture) {
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 4;
    std::string raw;
    raw.reserve((stride + 1) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back('\0');  // no filter: the disc's flat colours deflate well as they are
        raw.append(reinterpret_cast<const char*>(picture.pixels.data()) + y * stride, stride);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(size);

    std::string header;
    WriteU32(header, static_cast<std::uint32_t>(picture.width));
    WriteU32(header, static_cast<std::uint32_t>(picture.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bit, RGBA, deflate, adaptive filters, no interlace
    std::string file(SIGNATURE);
    WriteChunk(file, "IHDR", header);
    WriteChunk(file, "IDAT", packed);
    WriteChunk(file, "IEND", {});
    return file;
}

std::pair<std::uint32_t, std::uint32_t> Png::SizeOf(std::string_view file) {
    if (file.size() < 33 || file.substr(0, 8) != SIGNATURE || file.substr(12, 4) != "IHDR") return {0, 0};
    return {ReadU32(file, 16), ReadU32(file, 20)};
}

std::string Png::Problem(std::string_view file) {
    if (file.size() < SIGNATURE.size() || file.substr(0, SIGNATURE.size()) != SIGNATURE) return "not a PNG file";
    std::size_t at = SIGNATURE.size();
    Header h;
    bool seenHeader = false, seenEnd = false;
    std::string compressed;
    while (!seenEnd) {
        if (file.size() - at < 12) return "the file ends inside a chunk";
        const std::uint32_t length = ReadU32(file, at);
        if (length > file.size() - at - 12) return "a chunk runs past the end of the file";
        const std::string_view type = file.substr(at + 4, 4);
        const std::string_view data = file.substr(at + 8, length);
        const std::uint32_t crc = ReadU32(file, at + 8 + length);
        if (crc != static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), length + 4)))
            return "a chunk's CRC is wrong";
        at += 12 + length;
        if (!seenHeader) {
            if (type != "IHDR" || length != 13) return "the file does not start with its header";
            h.width = ReadU32(data, 0);
            h.height = ReadU32(data, 4);
            const int depth = static_cast<unsigned char>(data[8]);
            const int colourType = static_cast<unsigned char>(data[9]);
            if (h.width == 0 || h.height == 0 || h.width > MAX_SIDE || h.height > MAX_SIDE)
                return fmt::format("a picture of {} × {} is refused", h.width, h.height);
            if (!DepthAllowed(colourType, depth)) return "the header's colour type and depth do not go together";
            if (data[10] != 0 || data[11] != 0 || static_cast<unsigned char>(data[12]) > 1)
                return "the header names an unknown compression, filter or interlace";
            h.bitsPerPixel = ChannelsOf(colourType) * depth;
            h.interlaced = data[12] == 1;
            seenHeader = true;
        } else if (type == "IDAT") {
            compressed.append(data);
        } else if (type == "IEND") {
            seenEnd = true;
        } else if (type == "IHDR") {
            return "the file has a second header";
        }
    }
    if (at != file.size()) return "the file goes on after its end";
    if (compressed.empty()) return "the file has no pixel data";
    return CheckPixels(h, compressed);
}

}  // namespace kav::server
