/*
 * Draws a named texture as one quad and finds the picture's size in pixels. The offset and scale
 * become the quad's texture coordinates, while its place and size come from the widget's geometry,
 * converted from canvas to screen. Both paths look the texture up by name on every call, so
 * changing textureName needs no further step.
 */
#include "platform/ui/UiTexture.h"

#include "platform/engine/Resources.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/TextureLookup.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace kav {

void UiTexture::Draw(UiDrawContext& ctx, const UiGeometry& g, Color c, UiDrawRecord& record) {
    record.kind = UiDrawRecord::Kind::Texture;
    record.texture = textureName;
    Texture tex = TextureLookup::Find(ctx.backend, textureName);
    // An offset of (0.3, -0.25) gives u 0.3 and v 0.75, since floor(-0.25) is -1.
    UvRect uv;
    uv.u = textureOffset.x;
    // Textures clamp vertically; a whole turn of offset is no offset at all.
    uv.v = textureOffset.y - std::floor(textureOffset.y);
    uv.width = textureScale.x;
    uv.height = textureScale.y;
    ctx.backend.DrawQuad(tex, UiCanvas::ToScreen(g.center), g.size * UiCanvas::Scale(), g.rotation, c, uv, ctx.layer);
}

Vector2 UiTexture::TexturePixelSize() const {
    if (textureName.empty()) return {};
    if (RenderBackend* be = UiSystem::backend()) {
        Texture tex = TextureLookup::Find(*be, textureName);
        if (be->IsValid(tex)) return {static_cast<float>(be->TextureWidth(tex)), static_cast<float>(be->TextureHeight(tex))};
    }
    // Reached without a back end, or when the back end's texture is not valid.
    if (auto image = Resources::TryLoad<RgbaImage>(textureName))
        return {static_cast<float>(image->width), static_cast<float>(image->height)};
    return {};
}

void UiTexture::MakePixelPerfect() {
    Vector2 px = TexturePixelSize();
    // An unknown picture measures (0,0), and the widget then keeps the size it had.
    if (px.x > 0 && px.y > 0) size = px;
}

}  // namespace kav
