#pragma once
// PaintedArt: a table of pictures painted by code, each found by name through
// Resources<RgbaImage> once registered (painted on first use, then cached).
// The HUD and the screens each keep one such table of their own art.
//
//     constexpr PaintedArt::Entry ART[] = {{"HudPlate", Plate}, …};
//     PaintedArt::Register(ART);
//
// Main thread only.

#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/RgbaImage.h"

namespace kav::PaintedArt {

struct Entry {
    const char* name;
    RgbaImage (*paint)();
};

/// Makes every entry known to Resources<RgbaImage> under its name.
void Register(std::span<const Entry> entries);
/// The entries' names, in table order.
std::vector<std::string> Names(std::span<const Entry> entries);
/// The picture of `name` painted afresh (empty when the table lacks it).
RgbaImage Paint(std::span<const Entry> entries, const std::string& name);

/// A rounded rectangle given in pixels of `image` (top-left corner, size,
/// corner radius), with a soft edge of 1.5 pixels.
void RoundRect(RgbaImage& image, float x, float y, float w, float h, float radius, Color color);

}  // namespace kav::PaintedArt
