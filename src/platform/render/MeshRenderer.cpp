/*
 * Counts a shape as unseen when inactive or with alpha at most 0.001.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/engine/GameObject.h"

namespace kav {

bool MeshRenderer::isVisible() const { return isActiveAndEnabled() && material_.color.a > 0.001f; }

}  // namespace kav
