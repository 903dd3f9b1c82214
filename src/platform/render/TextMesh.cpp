/*
 * Decides whether a world text is worth drawing; a negative, mirrored scale still counts.
 */
#include "platform/render/TextMesh.h"

#include <cmath>

#include "platform/engine/GameObject.h"

namespace kav {

bool TextMesh::isVisible() const {
    return isActiveAndEnabled() && !text.empty() && color.a > 0.001f &&
           std::fabs(transform().lossyScale().y) > 0.001f;
}

}  // namespace kav
