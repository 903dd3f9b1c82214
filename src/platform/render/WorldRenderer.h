#pragma once
// WorldRenderer: draws every visible MeshRenderer and ParticleSystem of the
// loaded scenes through the main Camera, in order of sortingOrder (the back
// end's layer) and depth; equal order and depth keep creation order.
// Called by the host once a frame between BeginFrame and EndFrame, before the
// interface is drawn. Steady frames allocate nothing.

namespace kav {

class RenderBackend;

namespace WorldRenderer {

/// World layers use back-end layers from this value up; the interface draws above.
constexpr int WORLD_LAYER_BASE = 0;
/// Draws the world; returns the number of renderers and particle systems drawn.
int Draw(RenderBackend& backend);
/// Draws the collider shapes of the active scene on top (debug).
void DrawPhysicsDebug(RenderBackend& backend);

}  // namespace WorldRenderer
}  // namespace kav
