#pragma once
// Textures found by name for the drawers (the interface's sprites, the
// world's materials): the back end's cache first; otherwise an image
// registered with Resources under that name (procedural art: a function that
// paints an RgbaImage, run once), uploaded and cached; otherwise a PNG file
// of that name under the assets folder. A name none of these knows draws
// as no texture and is logged once.
//
//     Resources::Register<RgbaImage>("hud/bar", [] { return std::make_shared<RgbaImage>(PaintBar()); });
//     Texture t = TextureLookup::Find(backend, "hud/bar");
//
// Main thread only.

#include "platform/render/Texture.h"

#include <string>

namespace kav {

class RenderBackend;

namespace TextureLookup {

/// The texture of that name, made on first use (see above); none for an
/// empty or unknown name.
Texture Find(RenderBackend& backend, const std::string& name);
/// Forgets which unknown names were already logged (tests).
void ResetForTests();

}  // namespace TextureLookup
}  // namespace kav
