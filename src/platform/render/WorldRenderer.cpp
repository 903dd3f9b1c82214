/*
 * Draws the active and the persistent scene through the main camera and can lay collider outlines
 * over them. Draw gathers what is visible into shared buffers, sorts shapes and particle systems
 * together and sends them to the back end, then sorts and sends the texts. Which components a
 * scene holds is cached between frames, while visibility, sorting order and position are read anew
 * on each call. The buffers are file-level and have no lock, so calls must not overlap.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/EggOutline.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TextureLookup.h"

namespace kav::WorldRenderer {

namespace {
// The collider outlines: pixels wide, the drawing layer above the world,
// and the corners of a circle.
constexpr float PHYSICS_DEBUG_LINE_WIDTH = 2.f;
constexpr int PHYSICS_DEBUG_LAYER = 900;
constexpr int PHYSICS_DEBUG_CIRCLE_SEGMENTS = 32;

// One shape or particle system queued for this frame, with its sort keys copied so that comparing
// need not go back to the components. Exactly one of the two pointers is set. seq is the place in
// collecting order and settles ties, because std::sort may swap items that compare equal.
struct Item {
    MeshRenderer* r;
    ParticleSystem* particles;  // set instead of r for a particle system
    int order;
    float z;
    size_t seq;
};

// Reused every frame so that a steady scene allocates nothing.
std::vector<Item> items;
std::vector<Vertex> verts;
std::vector<int> idx;
std::vector<Vector2> eggUnit;  // unit egg outline, made once
std::vector<std::pair<size_t, TextMesh*>> texts;  // (found as which, text)

// What a scene's objects draw, in object and component order: found again
// only when the object tree changes (GameObject::structureVersion), where
// every component of every object took three type tests every frame.
struct Drawable {
    GameObject* object;
    // Exactly one of these three is set; Collect relies on that when it uses text without testing
    // it.
    MeshRenderer* mesh;
    ParticleSystem* particles;
    TextMesh* text;
};
struct SceneDrawables {
    const Scene* scene = nullptr;
    uint64_t structure = 0;
    size_t objectCount = 0;
    std::vector<Drawable> list;
};
// With one shared cache the two scenes would push each other out and both lists would be rebuilt
// every frame.
SceneDrawables drawables[2];  // the active scene's and the persistent one's

const std::vector<Drawable>& DrawablesOf(const Scene& scene, SceneDrawables& d) {
    // The list holds raw pointers, so it is used only while the scene, the tree version and the
    // object count are the ones it was built from. Code that changes the object tree must
    // therefore change the version too.
    if (d.scene == &scene && d.structure == GameObject::structureVersion() && d.objectCount == scene.objects().size())
        return d.list;
    d.list.clear();
    for (auto& o : scene.objects())
        for (auto& c : o->components()) {
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) d.list.push_back({o.get(), r, nullptr, nullptr});
            else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) d.list.push_back({o.get(), nullptr, p, nullptr});
            else if (auto* t = dynamic_cast<TextMesh*>(c.get())) d.list.push_back({o.get(), nullptr, nullptr, t});
        }
    d.scene = &scene;
    d.structure = GameObject::structureVersion();
    d.objectCount = scene.objects().size();
    return d.list;
}

// Filters the cached list by the current state and appends to items or texts. It does not clear
// them, so that Draw can call it for one scene after the other. seq runs on across both calls: at
// equal order and z, the active scene's items are sent before the persistent scene's.
void Collect(Scene* scene, SceneDrawables& cache) {
    if (!scene) return;
    for (const Drawable& d : DrawablesOf(*scene, cache)) {
        GameObject* o = d.object;
        if (o->isDestroying() || !o->activeSelf()) continue;
        if (MeshRenderer* r = d.mesh) {
            if (r->isVisible()) items.push_back({r, nullptr, r->sortingOrder, o->transform.position().z, items.size()});
        } else if (ParticleSystem* p = d.particles) {
            // A system with no particles is left out here, so it takes no part in the sort or in
            // Draw's count.
            if (p->particleCount() > 0 && p->isActiveAndEnabled())
                items.push_back({nullptr, p, p->settings.sortingOrder, o->transform.position().z, items.size()});
        } else if (d.text->isVisible()) {
            texts.push_back({texts.size(), d.text});
        }
    }
}

Color Tint(const Material& m) { return m.color; }

// A fan of `outline` (object units) placed by the transform, seen through the camera.
void DrawFan(RenderBackend& be, const Camera& cam, const MeshRenderer& r, const std::vector<Vector2>& outline,
             Vector2 scale, const std::vector<Vector2>* uvs, float uScroll, Texture tex) {
    const Transform& t = r.transform();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (auto p : outline) {
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    // The floor keeps a flat outline, or an empty one, from dividing by zero or a negative extent
    // below.
    const float w = std::max(maxX - minX, 1e-6f), h = std::max(maxY - minY, 1e-6f);
    verts.clear();
    idx.clear();
    Vector3 centreWorld = t.TransformPoint({0, 0, 0});
    Vector2 centre = cam.WorldToScreenPoint(centreWorld);
    Color color = Tint(r.material());
    Vector2 texScale = r.material().textureScale;
    Vector2 texOff = r.material().textureOffset;
    verts.push_back({centre, color, {0, 0}});
    for (size_t i = 0; i < outline.size(); ++i) {
        Vector2 p = outline[i];
        Vector3 world = t.TransformPoint({p.x * scale.x, p.y * scale.y, 0});
        // A corner with no given coordinate gets one from its place in the outline's bounding box.
        // v is turned over because object y points up: with y from -1 to 1, the corner at y = 1
        // gets v = 0, the image's top.
        Vector2 uv = uvs && i < uvs->size() ? (*uvs)[i] : Vector2{(p.x - minX) / w, 1 - (p.y - minY) / h};
        uv = {uv.x * texScale.x + texOff.x + uScroll, uv.y * texScale.y + texOff.y};
        verts.push_back({cam.WorldToScreenPoint(world), color, uv});
    }
    // Centre uv: the average, so the fan's middle shows the middle of the skin.
    Vector2 sum{};
    for (size_t i = 1; i < verts.size(); ++i) sum += verts[i].uv;
    verts[0].uv = sum / static_cast<float>(std::max<size_t>(1, verts.size() - 1));
    const int n = static_cast<int>(outline.size());
    // Each triangle joins the centre, vertex 0, to two neighbouring corners, whose indices are
    // shifted by one. The modulo closes the fan: with four corners the last triangle is 0, 4, 1.
    // The shape comes out right only if straight lines from the object's origin reach each corner
    // without leaving the outline.
    for (int i = 0; i < n; ++i) {
        idx.push_back(0);
        idx.push_back(1 + i);
        idx.push_back(1 + (i + 1) % n);
    }
    be.DrawGeometry(tex, verts, idx, WORLD_LAYER_BASE + r.sortingOrder);
}

}  // namespace

int Draw(RenderBackend& be) {
    Camera* cam = Camera::main();
    if (!cam) return 0;
    Camera::screenWidth = be.PixelWidth();
    Camera::screenHeight = be.PixelHeight();
    items.clear();
    texts.clear();
    Collect(SceneManager::GetActiveScene(), drawables[0]);
    Collect(SceneManager::GetPersistentScene(), drawables[1]);
    // z counts only between equal orders: an item at order 0 and z 5 still goes before one at
    // order 1 and z -5.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z < b.z;
        return a.seq < b.seq;
    });
    if (eggUnit.empty()) eggUnit = EggOutline::Points(1, 1, 40);
    const float ppu = cam->PixelsPerUnit(be.PixelHeight());
    for (const Item& it : items) {
        if (it.particles) {
            ParticleRenderer::Draw(be, *cam, *it.particles, WORLD_LAYER_BASE + it.order);
            continue;
        }
        MeshRenderer& r = *it.r;
        const Material& m = r.material();
        Texture tex = TextureLookup::Find(be, m.mainTexture);
        const Transform& t = r.transform();
        Vector3 s = t.lossyScale();
        switch (r.shape) {
            case MeshRenderer::Shape::Quad: {
                Vector2 centre = cam->WorldToScreenPoint(t.position());
                // A mirrored object has a negative scale, which must not become a negative size:
                // size 2, scale -1.5 and 100 pixels per unit give 300 pixels.
                Vector2 size{r.size.x * std::fabs(s.x) * ppu, r.size.y * std::fabs(s.y) * ppu};
                UvRect uv;
                uv.u = m.textureOffset.x;
                uv.v = m.textureOffset.y;
                uv.width = m.textureScale.x;
                uv.height = m.textureScale.y;
                be.DrawQuad(tex, centre, size, -t.rotationZ(), m.color, uv, WORLD_LAYER_BASE + r.sortingOrder);
                break;
            }
            case MeshRenderer::Shape::Circle: {
                Vector2 centre = cam->WorldToScreenPoint(t.position());
                // Only the x size and x scale count, so the circle stays round under an uneven
                // scale. Size 2, scale 3 and 50 pixels per unit give a radius of 150 pixels.
                be.DrawCircle(centre, r.size.x * 0.5f * std::fabs(s.x) * ppu, m.color,
                              WORLD_LAYER_BASE + r.sortingOrder, 0, tex);
                break;
            }
            case MeshRenderer::Shape::Egg: {
                // Static, so that later eggs reuse the memory; each element is overwritten, so
                // nothing carries over from the egg before.
                static std::vector<Vector2> scaled;
                scaled.resize(eggUnit.size());
                for (size_t i = 0; i < eggUnit.size(); ++i)
                    scaled[i] = {eggUnit[i].x * r.size.x, eggUnit[i].y * r.size.y};
                // A turn about the egg's own vertical axis scrolls its skin:
                // the skin holds two turns side by side, so half its width is one turn.
                float yaw = t.localEulerAngles().y;
                // A yaw of 90 degrees scrolls by 0.125. For unit x from -0.5 to 0.5 the
                // coordinates below cover u from 0 to 0.5, and the scroll adds less than 0.5, so
                // with an unscaled, unshifted material u stays below 1, past which the edge would
                // be smeared instead of the skin repeating.
                float scroll = Mathf::Repeat360(yaw) / 360.f * 0.5f;
                static std::vector<Vector2> eggUv;
                eggUv.resize(eggUnit.size());
                for (size_t i = 0; i < eggUnit.size(); ++i)
                    eggUv[i] = {(eggUnit[i].x + 0.5f) * 0.5f, 1 - (eggUnit[i].y + 0.5f)};
                // The size is already in scaled, hence a scale of one; the transform's own scale
                // comes in through TransformPoint.
                DrawFan(be, *cam, r, scaled, {1, 1}, &eggUv, scroll, tex);
                break;
            }
            case MeshRenderer::Shape::Polygon:
                // Fewer than three points enclose no area. If uvs is empty, or shorter than
                // points, DrawFan fits the corners left over to the bounding box.
                if (r.points.size() >= 3) DrawFan(be, *cam, r, r.points, {1, 1}, r.uvs.empty() ? nullptr : &r.uvs, 0, tex);
                break;
        }
    }
    // Texts after the shapes: a text names what is under it, so it stays readable.
    // The order found breaks ties (std::stable_sort would take a buffer every frame).
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        return a.first < b.first;
    });
    for (const auto& [found, t] : texts) {
        const Transform& tr = t->transform();
        TextStyle style = t->style;
        // Rounded because each size is a separate cached texture: character size 0.5, scale 2 and
        // 40.4 pixels per unit give 40. A text under half a pixel rounds to 0 and is skipped.
        style.size = std::round(t->characterSize * std::fabs(tr.lossyScale().y) * ppu);
        if (style.size < 1) continue;
        be.DrawText(t->text, style, cam->WorldToScreenPoint(tr.position()), t->color, {0.5f, 0.5f}, -tr.rotationZ(),
                    WORLD_LAYER_BASE + t->sortingOrder);
    }
    // Counts what was collected, including texts skipped as too small and polygons with too few
    // points.
    return static_cast<int>(items.size() + texts.size());
}

// Independent of Draw's buffers, and limited to the active scene: colliders of the persistent one
// are not shown.
void DrawPhysicsDebug(RenderBackend& be) {
    Camera* cam = Camera::main();
    Scene* scene = SceneManager::GetActiveScene();
    if (!cam || !scene) return;
    const float ppu = cam->PixelsPerUnit(be.PixelHeight());
    // Outlines, never fills: what the colliders are made of must not hide
    // the egg or the arena under them.
    auto outline = [&](std::span<const Vector2> pts, Color c) {
        // The modulo joins the last point to the first; an empty span draws nothing.
        for (size_t i = 0; i < pts.size(); ++i)
            be.DrawLine(pts[i], pts[(i + 1) % pts.size()], PHYSICS_DEBUG_LINE_WIDTH, c, PHYSICS_DEBUG_LAYER);
    };
    scene->physics().ForEachShape([&](const DebugShape& d) {
        // Green marks static bodies, blue kinematic ones and orange the rest.
        const Color c = d.bodyType == BodyDef::Type::Static      ? Color(0.2f, 0.9f, 0.3f, 0.9f)
                        : d.bodyType == BodyDef::Type::Kinematic ? Color(0.3f, 0.5f, 1.f, 0.9f)
                                                                 : Color(1.f, 0.6f, 0.1f, 0.9f);
        if (d.kind == DebugShape::Kind::Circle) {
            const Vector2 centre = cam->WorldToScreenPoint(d.center);
            const float radius = d.radius * ppu;
            Vector2 pts[PHYSICS_DEBUG_CIRCLE_SEGMENTS];
            for (int i = 0; i < PHYSICS_DEBUG_CIRCLE_SEGMENTS; ++i) {
                // Corners lie 11.25 degrees apart. The loop stops at 31, since corner 32 would
                // repeat corner 0; outline closes the ring.
                const float a = 2 * PI * static_cast<float>(i) / PHYSICS_DEBUG_CIRCLE_SEGMENTS;
                pts[i] = centre + Vector2{std::cos(a), std::sin(a)} * radius;
            }
            outline(pts, c);
        } else {
            // The array has a fixed size, so vertexCount must not exceed MAX_VERTICES; only the
            // filled part is passed on.
            Vector2 pts[DebugShape::MAX_VERTICES];
            for (int i = 0; i < d.vertexCount; ++i) pts[i] = cam->WorldToScreenPoint(d.vertices[static_cast<size_t>(i)]);
            outline(std::span<const Vector2>(pts, static_cast<size_t>(d.vertexCount)), c);
        }
    });
}

}  // namespace kav::WorldRenderer
