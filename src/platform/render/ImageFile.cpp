/*
 * Moves pictures between PNG or other image files, memory and RgbaImage. Load and Decode both end
 * in ToRgba, which takes over the SDL surface and copies its pixels out, so no SDL object outlives
 * a call. Decode handles bytes in memory and first checks the size in the PNG header; Load leaves
 * the choice of format to SDL_image. Failures are logged and come back as an empty optional or
 * false.
 */
#include "platform/render/ImageFile.h"

#include "platform/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace kav {

namespace {

// Takes `loaded` (freed here) to RGBA pixels; `what` names it for the log.
std::optional<RgbaImage> ToRgba(SDL_Surface* loaded, const std::string& what) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so both the failing and the normal path release it.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error("Cannot convert image {}: {}", what, SDL_GetError());
        return std::nullopt;
    }
    RgbaImage image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while the copy
    // takes only the pixels of each row.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.At(0, y), static_cast<uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

// The width and height a PNG's header declares; false when `bytes` is not a
// PNG. Read before decoding, so a small file that declares a huge picture is
// refused before any pixel memory is taken.
bool PngSize(std::string_view bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, 4 of width and 4 of height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), SIGNATURE, 8) != 0 || bytes.substr(12, 4) != "IHDR") return false;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // PNG stores the high byte first: 0, 0, 4, 0 gives 4 * 256 = 1024. The cast to unsigned
        // char keeps bytes from 0x80 up from being sign-extended into the higher bits.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace

std::optional<RgbaImage> ImageFile::Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Cannot load image {}: {}", path, IMG_GetError());
        return std::nullopt;
    }
    return ToRgba(loaded, path);
}

std::optional<RgbaImage> ImageFile::Decode(std::string_view bytes, int maxSide) {
    std::uint32_t width = 0, height = 0;
    // The upper limit is there because SDL_RWFromConstMem takes the length as an int.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) || !PngSize(bytes, width, height)) {
        Log::Warn("Cannot decode a picture of {} bytes: not a PNG", bytes.size());
        return std::nullopt;
    }
    // A side equal to the limit passes: with a maxSide of 1024, 1024 is decoded and 1025 is
    // refused.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(maxSide) ||
        height > static_cast<std::uint32_t>(maxSide)) {
        Log::Warn("A picture of {}x{} is refused: at most {} pixels a side", width, height, maxSide);
        return std::nullopt;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 tells SDL_image to close `source` itself, also when decoding fails, so it must not be
    // closed here.
    SDL_Surface* loaded = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!loaded) {
        Log::Warn("Cannot decode a picture of {} bytes: {}", bytes.size(), IMG_GetError());
        return std::nullopt;
    }
    return ToRgba(loaded, "in memory");
}

bool ImageFile::SavePng(const RgbaImage& image, const std::string& path) {
    if (image.Empty()) {
        Log::Error("Cannot save an empty image as {}", path);
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so `image` must outlive it,
    // and SDL_FreeSurface leaves them alone. Saving only reads them, which is why the const_cast
    // is acceptable.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.pixels.data()), image.width, image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error("Cannot save {}: {}", path, SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Cannot save {}: {}", path, IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace kav
