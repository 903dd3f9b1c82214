// JPEG profile pictures: checked on upload, served as they came. SDL_image
// makes and decodes them, as the game would.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "server/Jpeg.h"
#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

// A `width` × `height` JPEG of a colour gradient.
std::string MakeJpeg(int width, int height) {
    // RGBA32 means red, green, blue, alpha in memory order on any machine, which the byte writes
    // below depend on.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pitch is a row's length in bytes and may be more than width * 4, so rows are
            // found through it.
            auto* pixel = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
            // The cast wraps from x = 43 on (258 becomes 2). The sizes used here stay below that:
            // 39 * 6 = 234.
            pixel[0] = static_cast<std::uint8_t>(x * 6);
            pixel[1] = static_cast<std::uint8_t>(y * 8);
            pixel[2] = 128;
            pixel[3] = 255;
        }
    // The memory stream cannot grow, so the encoded file has to fit; a failed save ends in an
    // empty string, which the callers check for.
    std::vector<char> buffer(256 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const bool saved = IMG_SaveJPG_RW(surface, rw, 0, 80) == 0;
    // The write position is the file's size, and it must be read before the stream is closed.
    const Sint64 size = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return saved && size > 0 ? std::string(buffer.data(), static_cast<std::size_t>(size)) : std::string();
}

std::pair<int, int> DecodedSize(const std::string& file) {
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* loaded = IMG_LoadJPG_RW(rw);
    // The loader leaves the stream open, so it is closed here whether or not decoding worked.
    SDL_RWclose(rw);
    if (!loaded) return {0, 0};
    std::pair<int, int> size{loaded->w, loaded->h};
    SDL_FreeSurface(loaded);
    return size;
}

// The frame header's width bytes, for a test to spoil.
std::size_t FrameWidthAt(const std::string& jpeg) {
    // Starts after the two-byte start marker and looks for FF C0 to FF CF, passing over FF C4,
    // which holds Huffman tables. After the marker come length (2 bytes), precision (1) and height
    // (2), so the width is at i + 7.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && (static_cast<unsigned char>(jpeg[i + 1]) & 0xF0) == 0xC0 &&
            static_cast<unsigned char>(jpeg[i + 1]) != 0xC4)
            return i + 7;
    // Zero can only mean not found, since a real position is at least 9.
    return 0;
}

TEST(JpegUpload, AWholeJpegIsKeptAndServedAsItCame) {
    const std::string jpeg = MakeJpeg(40, 30);
    ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
    // Checked without the server first, so that a bad test image is not mistaken for a fault of
    // the route.
    ASSERT_EQ(kav::server::Jpeg::Problem(jpeg), "");

    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    ASSERT_EQ(client.PutPicture(jpeg, p.token).status, 200);
    auto served = client.Http().Get(("/" + p.playerId + "/picture").c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->get_header_value("Content-Type"), "image/jpeg");
    EXPECT_EQ(served->body, jpeg);
    EXPECT_EQ(DecodedSize(served->body), (std::pair{40, 30}));
}

TEST(JpegUpload, ABrokenJpegIsRefusedAndChangesNothing) {
    const std::string jpeg = MakeJpeg(24, 24);
    ASSERT_FALSE(jpeg.empty()) << IMG_GetError();
    const std::size_t width = FrameWidthAt(jpeg);
    ASSERT_GT(width, 0u);
    std::string noWidth = jpeg;
    // The width is stored high byte first, 24 as 00 18. Clearing both bytes gives 0, while 10 in
    // the first gives 0x1018 = 4120.
    noWidth[width] = noWidth[width + 1] = 0;
    std::string wide = jpeg;
    wide[width] = static_cast<char>(0x10);  // 4096 + 24 pixels
    std::string badLength = jpeg;
    badLength[4] = static_cast<char>(0xFF);  // the first segment runs past the end
    // The first entry spells out std::pair because the list takes its element type from it.
    for (const auto& [bad, why] : {std::pair{jpeg.substr(0, jpeg.size() - 2), "no end marker"},
                                   {jpeg.substr(0, jpeg.size() / 2), "cut in half"},
                                   {jpeg + "trailing", "bytes after the end"},
                                   {noWidth, "zero width"},
                                   {wide, "wider than 4096"},
                                   {badLength, "a segment past the end"},
                                   {std::string("\xFF\xD8\xFF\xD9"), "no frame"}})
        EXPECT_NE(kav::server::Jpeg::Problem(bad), "") << why;

    ServerProcess server;
    ServerClient client(server);
    Player p = client.SignIn(DeviceId(1));
    // A good picture goes in first, so that the refused uploads have something they could wrongly
    // replace.
    ASSERT_EQ(client.PutPicture(jpeg, p.token).status, 200);
    EXPECT_EQ(client.PutPicture(jpeg.substr(0, jpeg.size() / 2), p.token).status, 400);
    EXPECT_EQ(client.PutPicture(wide, p.token).status, 400);
    EXPECT_EQ(client.Http().Get(("/" + p.playerId + "/picture").c_str())->body, jpeg);
}

}  // namespace
}  // namespace kav::test
