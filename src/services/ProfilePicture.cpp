/*
 * Turns picture files into what the game shows and uploads. For display, Register rounds a copy of
 * a decoded picture and enters it in the resource table under a new name. For upload, UploadForm
 * checks the picked file, decodes it, resizes it with SquareScaled and borrows Save to encode it.
 * A picture that cannot be read comes back as an empty optional.
 */
#include "services/ProfilePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/engine/Resources.h"
#include "platform/render/ImageFile.h"
#include "platform/sdk/DataFolder.h"

namespace kav::ProfilePicture {

namespace {

constexpr const char* RELATIVE_FILE = "Images/Profile.png";

bool IsPng(const std::string& bytes) { return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
// At least one byte must follow the three-byte mark.
bool IsJpeg(const std::string& bytes) { return bytes.size() > 3 && bytes.rfind("\xff\xd8\xff", 0) == 0; }

}  // namespace

std::string FileIn(const std::string& folder) {
    // The path is relative to the folder: joining "/Images/…" as given would
    // drop the folder and write at the root of the disk.
    if (folder.empty()) return RELATIVE_FILE;
    return folder + (folder.back() == '/' ? "" : "/") + RELATIVE_FILE;
}

std::optional<RgbaImage> LoadStored(const std::string& file) {
    std::error_code ec;
    // The error_code overload keeps a missing or unreachable file from throwing; it just counts as
    // no picture.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::optional<RgbaImage> picture = ImageFile::Load(file);
    if (!picture || picture->Empty()) return std::nullopt;
    return picture;
}

bool Save(const RgbaImage& picture, const std::string& file) {
    const std::string folder = std::filesystem::path(file).parent_path().string();
    if (!folder.empty() && !DataFolder::Ensure(folder)) return false;
    return ImageFile::SavePng(picture, file);
}

RgbaImage Round(const RgbaImage& picture) {
    RgbaImage round = picture;
    const float cx = static_cast<float>(picture.width) / 2, cy = static_cast<float>(picture.height) / 2;
    const float radius = std::min(cx, cy);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // Distances run from pixel centres, hence the half. In a 120 × 120 picture, pixel (0,
            // 60) lies about 59.5 from the centre, so inside is about 0.498 and alpha 255 becomes
            // 126; the corner falls to 0.
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // One pixel of soft edge, so the rim is not jagged.
            const float inside = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            uint8_t& alpha = round.At(x, y)[3];
            alpha = static_cast<uint8_t>(static_cast<float>(alpha) * inside);
        }
    return round;
}

std::string Register(const RgbaImage& picture) {
    // A name of its own for every picture: a texture made from an earlier
    // picture is never shown for a newer one.
    static int pictures = 0;
    const std::string name = "profile/picture/" + std::to_string(++pictures);
    // Shown round, as every player's picture is.
    auto image = std::make_shared<RgbaImage>(Round(picture));
    // The lambda shares ownership, so the pixels live as long as the registration keeps it.
    Resources::Register<RgbaImage>(name, [image] { return image; });
    return name;
}

RgbaImage SquareScaled(const RgbaImage& picture, int side) {
    RgbaImage out(side, side);
    const int square = std::min(picture.width, picture.height);
    // With no source pixels the blocks below would still read one, so the untouched image is
    // returned first.
    if (square <= 0 || side <= 0) return out;
    const int left = (picture.width - square) / 2;
    const int top = (picture.height - square) / 2;
    for (int y = 0; y < side; ++y) {
        const int y0 = top + y * square / side;
        // Each output row averages source rows y0 up to but not including y1. Shrinking 300 to 120
        // takes rows 0 to 1, then 2 to 4. Enlarging 100 to 120 would leave the first block empty
        // and the later division one by zero, so a block keeps at least one row.
        const int y1 = std::max(y0 + 1, top + (y + 1) * square / side);
        for (int x = 0; x < side; ++x) {
            const int x0 = left + x * square / side;
            const int x1 = std::max(x0 + 1, left + (x + 1) * square / side);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += picture.At(sx, sy)[c];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c) out.At(x, y)[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
    return out;
}

std::optional<std::string> UploadForm(const std::string& path, const std::string& scratch) {
    std::string problem;
    std::optional<std::string> bytes = RegularFile::Read(path, MAX_PICKED_BYTES, problem);
    // The leading bytes decide, not the file's extension.
    if (!bytes || (!IsPng(*bytes) && !IsJpeg(*bytes))) {
        Log::Warn("The picture {} is not a PNG or JPEG file that can be read{}", Log::Quoted(path),
                  problem.empty() ? "" : ": " + problem);
        return std::nullopt;
    }
    std::optional<RgbaImage> picture = ImageFile::Load(path);
    if (!picture || picture->Empty()) return std::nullopt;
    // The PNG is made through a scratch file, then read back.
    if (!Save(SquareScaled(*picture, UPLOAD_SIDE), scratch)) return std::nullopt;
    std::optional<std::string> png = RegularFile::Read(scratch, MAX_PICKED_BYTES, problem);
    // The scratch file goes whether or not reading it back worked.
    std::remove(scratch.c_str());
    return png;
}

}  // namespace kav::ProfilePicture
