// Png: the server's own pictures pass its upload check, damaged ones do not.

#include "server/Png.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include "server/AvatarPainter.h"

namespace kav::server {
namespace {

std::uint32_t U32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<unsigned char>(s[at + 1]) << 16 | static_cast<unsigned char>(s[at + 2]) << 8 |
           static_cast<unsigned char>(s[at + 3]);
}

void PutU32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

// Changes the header chunk (it starts at byte 8) and mends its CRC, so only
// the change itself is wrong.
std::string WithHeaderByte(std::string png, std::size_t offset, char value) {
    png[16 + offset] = value;
    PutU32(png, 8 + 8 + 13, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(&png[12]), 17)));
    return png;
}

TEST(Png, AnEncodedAvatarPassesTheCheckAndKeepsItsSize) {
    std::string png = Png::Encode(AvatarPainter::Paint("someone", 40, 30));
    EXPECT_EQ(Png::Problem(png), "");
    EXPECT_EQ(Png::SizeOf(png), (std::pair<std::uint32_t, std::uint32_t>{40, 30}));
    EXPECT_EQ(U32(png, 8), 13u);
}

TEST(Png, RefusesDamagedFiles) {
    const std::string good = Png::Encode(AvatarPainter::Paint("someone", 24, 24));
    std::string badCrc = good;
    badCrc[good.size() - 20] ^= 0x40;  // inside the pixel data
    std::string trailing = good + "x";
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"another format", "GIF89a......................................"},
        {"only the signature", good.substr(0, 8)},
        {"cut in the pixel data", good.substr(0, good.size() - 30)},
        {"without its end", good.substr(0, good.size() - 12)},
        {"a wrong CRC", badCrc},
        {"bytes after the end", trailing},
        // The header says more rows than the data holds.
        {"taller than its data", WithHeaderByte(good, 7, 25)},
        {"wider than its data", WithHeaderByte(good, 3, 25)},
        {"width 0", WithHeaderByte(WithHeaderByte(good, 2, 0), 3, 0)},
        {"side over 4096", WithHeaderByte(good, 1, 0x20)},
        {"RGBA at 4 bits", WithHeaderByte(good, 8, 4)},
        {"colour type 5", WithHeaderByte(good, 9, 5)},
        {"unknown interlace", WithHeaderByte(good, 12, 2)},
    };
    for (const Case& c : cases) EXPECT_NE(Png::Problem(c.file), "") << c.what;
}

}  // namespace
}  // namespace kav::server
