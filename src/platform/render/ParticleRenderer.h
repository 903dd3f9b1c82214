#pragma once
// ParticleRenderer: draws one particle system's particles through a camera,
// each a small textured quad (a streak is stretched along its motion), on the
// back-end layer of the system's sortingOrder. The sprite pictures are
// generated once per back end and cached under "particle/<sprite>".
// Called by WorldRenderer in its drawing order. Allocates nothing.

#include "platform/render/ParticleSettings.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Texture.h"

namespace kav {

class Camera;
class ParticleSystem;
class RenderBackend;

namespace ParticleRenderer {

/// Draws the particles; returns how many were drawn.
int Draw(RenderBackend& backend, const Camera& camera, const ParticleSystem& system, int layer);
/// The sprite's texture, made on first use.
Texture SpriteTexture(RenderBackend& backend, ParticleSettings::Sprite sprite);
/// The sprite's picture (white, shaped by alpha; the coin in its colours).
RgbaImage MakeSprite(ParticleSettings::Sprite sprite, int size = 64);

}  // namespace ParticleRenderer
}  // namespace kav
