// Profile pictures of a real kavrona-server: generated avatars and uploads.
// SDL_image decodes them, as the game does.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

// Fetches pictures by player id, decodes the PNG to check its size and transparency, and uploads
// others to see which one is served afterwards. Picture returns the plain HTTP result, and Decode
// turns its body into tightly packed RGBA rows, or nothing if SDL_image cannot read it. Reading
// needs no token and works for ids that never signed in, while an upload needs the player's token.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // Four bytes per pixel with alpha last: in a 16 by 16 picture, (15, 15) gives (15 * 16 + 15) *
    // 4 + 3 = 1023, the last byte. The caller must keep x and y inside the picture.
    std::uint8_t AlphaAt(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

std::optional<Decoded> Decode(const std::string& png) {
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    // ABGR8888 names the order within a 32-bit value; on a little-endian machine the bytes lie as
    // R, G, B, A, as AlphaAt expects.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return std::nullopt;
    Decoded d{surface->w, surface->h, {}};
    for (int y = 0; y < surface->h; ++y) {
        // Copied row by row, because the surface may pad its rows and AlphaAt counts on no gaps.
        auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        d.rgba.insert(d.rgba.end(), row, row + surface->w * 4);
    }
    SDL_FreeSurface(surface);
    return d;
}

class PictureRoute : public ::testing::Test {
protected:
    ServerProcess server;
    ServerClient client{server};

    httplib::Result Picture(const std::string& path) { return client.Http().Get(path.c_str()); }
};

TEST_F(PictureRoute, AGeneratedAvatarIsADiscOfTheAskedSizeAndTheSameForTheSameId) {
    // A missing width or height counts as 120, so "?width=200" gives 200 by 120. The sizes 16 and
    // 512 are the limits; 15 and 513 are refused in the next test.
    for (auto [query, width, height] : {std::tuple{"", 120, 120}, {"?width=16&height=16", 16, 16},
                                        {"?width=512&height=300", 512, 300}, {"?width=200", 200, 120}}) {
        auto result = Picture(std::string("/gabc123/picture") + query);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << query;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        auto picture = Decode(result->body);
        ASSERT_TRUE(picture) << query << ": " << IMG_GetError();
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
        // Transparent corners, an opaque middle.
        EXPECT_EQ(picture->AlphaAt(0, 0), 0);
        EXPECT_EQ(picture->AlphaAt(width - 1, height - 1), 0);
        EXPECT_EQ(picture->AlphaAt(width / 2, height / 2), 255);
    }
    EXPECT_EQ(Picture("/gabc123/picture")->body, Picture("/gabc123/picture?width=120&height=120")->body);
    EXPECT_NE(Picture("/gabc123/picture")->body, Picture("/gabc124/picture")->body);
}

TEST_F(PictureRoute, RefusesABadIdOrSize) {
    // "%2e%2e" is ".." and "%20" a space once decoded, so the id has to be checked in its decoded
    // form too.
    for (const char* path : {"/bad.id/picture", "/%2e%2e/picture", "/a%20b/picture",
                             "/0123456789012345678901234567890123456789012345678901234567890123X/picture",
                             "/ok/picture?width=15", "/ok/picture?height=513", "/ok/picture?width=big"}) {
        auto result = Picture(path);
        ASSERT_TRUE(result) << path;
        EXPECT_TRUE(result->status == 400 || result->status == 404) << path << ": " << result->status;
    }
}

TEST_F(PictureRoute, AnUploadedPictureReplacesTheAvatarAndABadOneChangesNothing) {
    Player p = client.SignIn(DeviceId(1));
    const std::string avatar = Picture("/" + p.playerId + "/picture")->body;
    // Another id's avatar serves as a valid PNG to upload. It must differ from the player's own,
    // or the comparisons below could not tell which is served.
    const std::string upload = Picture("/someoneelse/picture?width=64&height=64")->body;
    ASSERT_NE(avatar, upload);

    EXPECT_EQ(client.PutPicture(upload, "").status, 401);
    EXPECT_EQ(Picture("/" + p.playerId + "/picture")->body, avatar);

    ASSERT_EQ(client.PutPicture(upload, p.token).status, 200);
    EXPECT_EQ(Picture("/" + p.playerId + "/picture")->body, upload);

    std::string badCrc = upload;
    // The header chunk's data ends at byte 28 and its checksum fills bytes 29 to 32, so this flips
    // one bit of the checksum.
    badCrc[30] ^= 1;  // inside the header chunk
    // The closing chunk is 12 bytes long, so the cut also takes 8 bytes from the chunk before it.
    std::string shortData = upload.substr(0, upload.size() - 20);
    for (const std::string& bad : {std::string("GIF89a not a png"), std::string(), shortData, badCrc,
                                   std::string(65 * 1024, 'x')}) {
        Reply r = client.PutPicture(bad, p.token);
        EXPECT_TRUE(r.status == 400 || r.status == 413) << bad.size() << ": " << r.status;
    }
    EXPECT_EQ(Picture("/" + p.playerId + "/picture")->body, upload);
}

}  // namespace
}  // namespace kav::test
