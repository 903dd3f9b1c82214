/*
 * Works on a caller's table of names and paint functions: Register hands each painter to Resources
 * to run on demand, while Paint finds one by name and runs it at once.
 */
#include "platform/render/PaintedArt.h"

#include <memory>

#include "platform/engine/Resources.h"
#include "platform/render/ProceduralTexture.h"

namespace kav::PaintedArt {

void Register(std::span<const Entry> entries) {
    for (const Entry& e : entries) {
        // Copied so that the lambda keeps no reference to the caller's table.
        auto paint = e.paint;
        Resources::Register<RgbaImage>(e.name, [paint] { return std::make_shared<RgbaImage>(paint()); });
    }
}

std::vector<std::string> Names(std::span<const Entry> entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.emplace_back(e.name);
    return names;
}

RgbaImage Paint(std::span<const Entry> entries, const std::string& name) {
    for (const Entry& e : entries)
        if (name == e.name) return e.paint();
    return {};
}

void RoundRect(RgbaImage& image, float x, float y, float w, float h, float radius, Color color) {
    // The painter takes points as fractions of each side and lengths as
    // fractions of the width.
    const float W = static_cast<float>(image.width), H = static_cast<float>(image.height);
    // In a 200x100 image a y of 50 becomes 0.5, but an h of 50 becomes 0.25, since lengths are
    // divided by the width.
    ProceduralTexture::DrawRoundedRect(image, {x / W, y / H}, {w / W, h / W}, radius / W, 1.5f / W, color);
}

}  // namespace kav::PaintedArt
