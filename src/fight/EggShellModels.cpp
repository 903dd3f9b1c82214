/*
 * Builds the egg's shell as game objects, either one egg-shaped renderer or a set of separate
 * rigid pieces. For the pieces, the outline is cut into wedges around the centre, and each wedge's
 * corners serve both its renderer and its collider. Skin coordinates are taken in the whole egg's
 * frame, so the picture runs on from piece to piece.
 */
#include "fight/EggShellModels.h"

#include "fight/EggRotateController.h"
#include "fight/EggTemplates.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"
#include "platform/physics/EggOutline.h"
#include "platform/render/MeshRenderer.h"

namespace kav::EggShellModels {

using namespace EggTemplates;

namespace {
constexpr int OUTLINE_CORNERS = 32;
constexpr float PIECE_FRICTION = 0.7f;
constexpr float PIECE_RESTITUTION = 0.2f;
}  // namespace

GameObject* BuildFull() {
    GameObject* shell = GameObject::Create("EggShell");
    auto* r = shell->AddComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Egg;
    r->size = {EGG_WIDTH, EGG_HEIGHT};
    r->sortingOrder = SHELL_SORTING_ORDER;
    shell->AddComponent<EggRotateController>();
    return shell;
}

// With 32 outline corners and 8 pieces each wedge spans 4 steps: wedge 0 takes corners 0 to 4,
// wedge 1 takes 4 to 8. `pieces` must lie between 1 and the corner count.
std::vector<Vector2> Wedge(int index, int pieces, float width, float height) {
    const std::vector<Vector2> outline = EggOutline::Points(width, height, OUTLINE_CORNERS);
    const int n = static_cast<int>(outline.size());
    const int per = n / pieces;
    std::vector<Vector2> wedge{{0, 0}};
    const int first = index * per;
    const int last = index == pieces - 1 ? n : first + per;  // the last wedge closes the outline
    // The end corner is included so that neighbours share an edge. In the last of 8 wedges i
    // reaches 32, which the modulo turns back into corner 0.
    for (int i = first; i <= last; ++i) wedge.push_back(outline[static_cast<size_t>(i % n)]);
    return wedge;
}

// Halving u keeps it on one of the skin's two turns: the egg's centre (0, 0) gives (0.25, 0.5),
// and the head at y = height / 2 gives v = 0.
Vector2 SkinUv(Vector2 p, float width, float height) {
    return {(p.x / width + 0.5f) * 0.5f, 1.f - (p.y / height + 0.5f)};
}

GameObject* BuildBroken() {
    GameObject* root = GameObject::Create("EggShellBroken");
    for (int i = 0; i < SHELL_PIECES; ++i) {
        const std::vector<Vector2> wedge = Wedge(i, SHELL_PIECES, EGG_WIDTH, EGG_HEIGHT);
        Vector2 centroid{};
        for (Vector2 p : wedge) centroid += p;
        centroid = centroid / static_cast<float>(wedge.size());

        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), &root->transform);
        piece->layer = SHELL_PIECE_LAYER;
        piece->tag = "EggPiece";
        // The same centroid is subtracted from the corners below, so the two shifts cancel and the
        // piece starts exactly in its place in the shell.
        piece->transform.SetLocalPosition(centroid);
        auto* r = piece->AddComponent<MeshRenderer>();
        r->shape = MeshRenderer::Shape::Polygon;
        r->sortingOrder = SHELL_SORTING_ORDER;
        std::vector<Vector2> local;
        for (Vector2 p : wedge) {
            local.push_back(p - centroid);
            r->uvs.push_back(SkinUv(p, EGG_WIDTH, EGG_HEIGHT));
        }
        r->points = local;
        auto* rb = piece->AddComponent<Rigidbody>();
        rb->SetMass(SHELL_PIECE_MASS);
        ColliderDef shape = ColliderDef::Polygon(local);
        shape.friction = PIECE_FRICTION;
        shape.restitution = PIECE_RESTITUTION;
        piece->AddComponent<Collider>(shape);
    }
    return root;
}

}  // namespace kav::EggShellModels
