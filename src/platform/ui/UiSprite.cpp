/*
 * Draws a textured rectangle, whole or cut by a fill amount, and notes what it drew in the
 * widget's record. The whole picture goes out as one back-end quad; the partial fills build their
 * own geometry from Corner, which pairs each point of the unit square with its texture coordinate.
 * The picture is therefore cut by the fill, not squeezed into it.
 */
#include "platform/ui/UiSprite.h"

#include "platform/render/RenderBackend.h"
#include "platform/render/TextureLookup.h"
#include "platform/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kav {

namespace {

// Reused so a steady frame does not allocate.
std::vector<Vertex> fanVertices;
// Both buffers are shared by all sprites and refilled by each DrawRadial call, so two threads must
// not draw pies at once.
std::vector<int> fanIndices;

Vertex Corner(const UiGeometry& g, const UvRect& uv, float u, float v, Color c) {
    // Texture v runs downwards, the sprite's v upwards.
    return {UiCanvas::ToScreen(g.PointAt(u, v)), c, {uv.u + u * uv.width, uv.v + (1 - v) * uv.height}};
}

void DrawPart(RenderBackend& be, Texture tex, const UiGeometry& g, const UvRect& uv, float u0, float u1, float v0,
              float v1, Color c, int layer) {
    const Vertex quad[4] = {Corner(g, uv, u0, v0, c), Corner(g, uv, u1, v0, c), Corner(g, uv, u1, v1, c),
                            Corner(g, uv, u0, v1, c)};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    be.DrawGeometry(tex, quad, idx, layer);
}

// The point of the unit square's border (centre 0.5, 0.5) in the direction
// `angle`, measured clockwise from twelve o'clock.
Vector2 BorderPoint(float angleDeg) {
    float a = angleDeg * DEG2RAD;
    Vector2 d{std::sin(a), std::cos(a)};
    // Dividing by the larger component pushes the direction out to the border: 45 degrees gives
    // (1, 1), 90 gives (1, 0.5). For a unit direction it is at least about 0.7, so the division
    // holds.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return {0.5f + 0.5f * d.x / m, 0.5f + 0.5f * d.y / m};
}

void DrawRadial(RenderBackend& be, Texture tex, const UiGeometry& g, const UvRect& uv, float fill, bool counter,
                Color c, int layer) {
    fanVertices.clear();
    fanIndices.clear();
    fanVertices.push_back(Corner(g, uv, 0.5f, 0.5f, c));
    const float sweep = fill * 360.f;
    auto add = [&](float angle) {
        Vector2 p = BorderPoint(counter ? -angle : angle);
        fanVertices.push_back(Corner(g, uv, p.x, p.y, c));
    };
    // The square's corners lie at 45, 135, 225 and 315 degrees: every corner
    // inside the sweep is a point of the pie's outline.
    add(0);
    // A fill of 0.4 sweeps 144 degrees and adds 0, 45, 135 and 144: with the centre, five vertices
    // and three triangles. The strict comparison keeps a corner that equals the sweep from being
    // added twice.
    for (float corner = 45; corner < sweep; corner += 90) add(corner);
    add(sweep);
    for (int i = 1; i + 1 < static_cast<int>(fanVertices.size()); ++i) {
        fanIndices.push_back(0);
        fanIndices.push_back(i);
        fanIndices.push_back(i + 1);
    }
    be.DrawGeometry(tex, fanVertices, fanIndices, layer);
}

}  // namespace

void UiSprite::Draw(UiDrawContext& ctx, const UiGeometry& g, Color c, UiDrawRecord& record) {
    RenderBackend& be = ctx.backend;
    Texture tex = TextureLookup::Find(be, textureName);
    const float fill = Mathf::Clamp01(fillAmount);
    record.kind = UiDrawRecord::Kind::Sprite;
    record.texture = textureName;
    record.fill = fillDirection == FillDirection::None ? 1.f : fill;
    switch (fillDirection) {
        case FillDirection::None: {
            Vector2 screenSize = g.size * UiCanvas::Scale();
            be.DrawQuad(tex, UiCanvas::ToScreen(g.center), screenSize, g.rotation, c, uv, ctx.layer);
            break;
        }
        case FillDirection::Horizontal:
            if (fill <= 0) break;
            // A fill of 0.25 from the right draws u from 0.75 to 1.
            if (invertFill) DrawPart(be, tex, g, uv, 1 - fill, 1, 0, 1, c, ctx.layer);
            else DrawPart(be, tex, g, uv, 0, fill, 0, 1, c, ctx.layer);
            break;
        case FillDirection::Vertical:
            if (fill <= 0) break;
            if (invertFill) DrawPart(be, tex, g, uv, 0, 1, 1 - fill, 1, c, ctx.layer);
            else DrawPart(be, tex, g, uv, 0, 1, 0, fill, c, ctx.layer);
            break;
        case FillDirection::Radial360:
            if (fill <= 0) break;
            if (fill >= 1) DrawPart(be, tex, g, uv, 0, 1, 0, 1, c, ctx.layer);
            else DrawRadial(be, tex, g, uv, fill, invertFill, c, ctx.layer);
            break;
    }
}

Vector2 UiSprite::TexturePixelSize(RenderBackend& backend) const {
    Texture tex = TextureLookup::Find(backend, textureName);
    return {static_cast<float>(backend.TextureWidth(tex)), static_cast<float>(backend.TextureHeight(tex))};
}

}  // namespace kav
