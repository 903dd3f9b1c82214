#include "fight/SmoothFollow2D.h"

#include <algorithm>
#include <cmath>

#include "core/GameEventManager.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace kav {

namespace {
// Between the bounds, or midway when they cross (the view is wider than the arena).
float KeepWithin(float v, float lo, float hi) {
    if (lo > hi) return (lo + hi) * 0.5f;
    return Mathf::Clamp(v, lo, hi);
}
}  // namespace

float SmoothFollow2D::WantedZoom(float distance, Vector2 zoomLimits) {
    return Mathf::Clamp(distance * ZOOM_PER_DISTANCE + ZOOM_BASE, zoomLimits.x + ZOOM_BASE, zoomLimits.y + ZOOM_BASE);
}

CameraRect SmoothFollow2D::BoundsFor(float zoom, float ratio) {
    CameraRect r;
    r.yMin = zoom - ARENA_BOTTOM;
    // Taller than the arena: on its bottom, the sky above.
    r.yMax = std::max(ARENA_TOP - zoom, r.yMin);
    r.xMin = zoom * ratio - ARENA_LOW_X;
    r.xMax = ARENA_HIGH_X - zoom * ratio;
    return r;
}

CameraRect SmoothFollow2D::HoldBounds(float zoom, float ratio) {
    CameraRect r = BoundsFor(zoom, ratio);
    // What the HUD's top row covers may lie above the arena's top.
    r.yMax = std::max(ARENA_TOP - zoom * (1 - HUD_SHARE), r.yMin);
    return r;
}

float SmoothFollow2D::ZoomToFrame(Vector3 a, Vector3 b, float ratio) {
    const float tall = std::fabs(a.y - b.y) * 0.5f + FRAME_MARGIN.y;
    const float wide = (std::fabs(a.x - b.x) * 0.5f + FRAME_MARGIN.x) / std::max(ratio, 0.1f);
    return std::max(tall, wide);
}

float SmoothFollow2D::ZoomToKeepInView(Vector3 a, Vector3 b, float ratio) {
    const float tall = (std::fabs(a.y - b.y) + 2 * EGG_VIEW_MARGIN.y) / (2 - HUD_SHARE);
    const float wide = (std::fabs(a.x - b.x) * 0.5f + EGG_VIEW_MARGIN.x) / std::max(ratio, 0.1f);
    return std::max(tall, wide);
}

namespace {
constexpr float FIT_SLACK = 0.01f;

// The range of camera positions along one axis that holds both points, the
// first one alone when both do not fit; then the arena's own range, which wins.
float HoldAlong(float p, float mine, float theirs, float below, float above, float arenaLo, float arenaHi) {
    // A point e is in view when p - below <= e <= p + above.
    float lo = std::max(mine, theirs) - above, hi = std::min(mine, theirs) + below;
    // At the zoom made for them, the two ends meet up to rounding.
    if (lo > hi && lo - hi < FIT_SLACK) lo = hi = (lo + hi) * 0.5f;
    if (lo > hi) lo = mine - above, hi = mine + below;
    if (arenaLo <= arenaHi) {
        lo = std::max(lo, arenaLo);
        hi = std::min(hi, arenaHi);
        if (lo > hi) return KeepWithin(p, arenaLo, arenaHi);
    }
    return Mathf::Clamp(p, lo, hi);
}

// How far an egg may be from the view's centre: sideways, below and above
// (the HUD's top row kept clear).
struct ViewReach {
    float halfWidth, below, above;
};
ViewReach ReachFor(float zoom, float ratio) {
    using F = SmoothFollow2D;
    return {std::max(zoom * ratio - F::EGG_VIEW_MARGIN.x, 0.f), std::max(zoom - F::EGG_VIEW_MARGIN.y, 0.f),
            std::max(zoom * (1 - F::HUD_SHARE) - F::EGG_VIEW_MARGIN.y, 0.f)};
}
bool Holds(Vector3 p, Vector3 egg, const ViewReach& r) {
    return std::fabs(egg.x - p.x) <= r.halfWidth + FIT_SLACK && egg.y >= p.y - r.below - FIT_SLACK &&
           egg.y <= p.y + r.above + FIT_SLACK;
}
bool Inside(Vector3 p, const CameraRect& arena) {
    return p.x >= arena.xMin - FIT_SLACK && p.x <= arena.xMax + FIT_SLACK && p.y >= arena.yMin - FIT_SLACK &&
           p.y <= arena.yMax + FIT_SLACK;
}
}  // namespace

Vector3 SmoothFollow2D::KeepBothInView(Vector3 p, Vector3 mine, Vector3 theirs, float zoom, float ratio,
                                       const CameraRect& arena) {
    const ViewReach r = ReachFor(zoom, ratio);
    p.x = HoldAlong(p.x, mine.x, theirs.x, r.halfWidth, r.halfWidth, arena.xMin, arena.xMax);
    p.y = HoldAlong(p.y, mine.y, theirs.y, r.below, r.above, arena.yMin, arena.yMax);
    return p;
}

bool SmoothFollow2D::ClearOfSuperButton(Vector3& p, Vector3 mine, Vector3 theirs, float zoom, float ratio,
                                        const CameraRect& arena) {
    // The button's face seen from the view's centre, world units with the
    // screen's right positive (world −x) and up positive.
    const float unit = 2 * zoom / UiCanvas::HEIGHT;
    const float rightEdge = zoom * ratio;
    const float left = rightEdge - (FightHud::SUPER_BUTTON_FROM_EDGE + FightHud::SUPER_BUTTON_SIZE * 0.5f) * unit;
    const float right = rightEdge - (FightHud::SUPER_BUTTON_FROM_EDGE - FightHud::SUPER_BUTTON_SIZE * 0.5f) * unit;
    const float bottom = (FightHud::SUPER_BUTTON_Y - FightHud::SUPER_BUTTON_SIZE * 0.5f) * unit;
    const float top = (FightHud::SUPER_BUTTON_Y + FightHud::SUPER_BUTTON_SIZE * 0.5f) * unit;
    const float rx = EGG_VIEW_MARGIN.x, ry = EGG_VIEW_MARGIN.y;
    const float u = p.x - mine.x, v = mine.y - p.y;  // the egg seen from the centre
    if (u + rx <= left || u - rx >= right || v + ry <= bottom || v - ry >= top) return true;

    // The nearest of: the egg left of the button, below it, above it.
    const Vector3 moves[] = {{mine.x + left - rx, p.y, p.z}, {p.x, mine.y + ry - bottom, p.z}, {p.x, mine.y - ry - top, p.z}};
    const ViewReach reach = ReachFor(zoom, ratio);
    Vector3 best = p;
    float bestDistance = -1;
    for (const Vector3& q : moves) {
        if (!Inside(q, arena) || !Holds(q, mine, reach) || !Holds(q, theirs, reach)) continue;
        const float d = Vector3::Distance(p, q);
        if (bestDistance < 0 || d < bestDistance) best = q, bestDistance = d;
    }
    p = best;
    return bestDistance >= 0;
}

bool SmoothFollow2D::FramingBothEggs() const { return frameBothEggs && EggSuperPowerState::PowerActive; }

bool SmoothFollow2D::HoldingBothEggs() const {
    // The computer's owl and chameleon hide its egg while they run: the view
    // is not held on it then (that would give it away), only afterwards.
    return !EggSuperPowerState::PowerActive || frameBothEggs;
}

void SmoothFollow2D::Start() {
    ReadScreenRatio();
    FindEggs();
}

// The window may be resized during a fight: the ratio is read every frame.
void SmoothFollow2D::ReadScreenRatio() {
    if (Camera::screenHeight > 0)
        screensizeratio = static_cast<float>(Camera::screenWidth) / static_cast<float>(Camera::screenHeight);
}

void SmoothFollow2D::OnEnable() {
    GameEventManager::CameraFadeIn.Subscribe(this, &SmoothFollow2D::CameraFadeIn);
    GameEventManager::CameraFadeOut.Subscribe(this, &SmoothFollow2D::CameraFadeOut);
    MatchManager::NewSurvivalOpponentArrived.Subscribe(this, &SmoothFollow2D::HandleNewEndlessOpponent);
}

void SmoothFollow2D::OnDisable() {
    GameEventManager::CameraFadeIn.Unsubscribe(this, &SmoothFollow2D::CameraFadeIn);
    GameEventManager::CameraFadeOut.Unsubscribe(this, &SmoothFollow2D::CameraFadeOut);
    MatchManager::NewSurvivalOpponentArrived.Unsubscribe(this, &SmoothFollow2D::HandleNewEndlessOpponent);
}

// The fight scene may build its eggs after the camera has started, so the
// eggs are looked up again until both are known.
void SmoothFollow2D::FindEggs() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    if (!fight) return;
    if (!player && fight->EggObjectUser) {
        player = fight->EggObjectUser;
        target = fight->EggObjectUser;
    }
    if (!opponent) opponent = fight->EggObjectOpponent;
}

void SmoothFollow2D::HandleNewEndlessOpponent() {
    if (GameManager* fight = Singleton<GameManager>::TryInstance()) opponent = fight->EggObjectOpponent;
}

void SmoothFollow2D::Update() {
    if (!isMatchStarted) return;
    if (!target || !opponent) FindEggs();
    GameObject* followed = target.get();
    if (!followed) return;
    ReadScreenRatio();
    // A power that stops the camera (the chicken's dive) stops the follow,
    // not the hold: an egg rising after the stop stays in view.
    if (!isTargetFollowing) {
        HoldEggsInView();
        return;
    }
    Camera* cam = camera_.Of(*gameObject());

    smoothTime = Mathf::SmoothStep(smoothTime, smoothTimeInGame, 0.1f);

    GameObject* other = opponent.get();
    const bool framing = other && FramingBothEggs();
    if (cam) {
        GameObject* held = HeldOtherEgg();
        if (other) {
            const Vector3 mine = followed->transform.position(), theirs = other->transform.position();
            dist = Vector3::Distance(mine, theirs);
            float wanted = WantedZoom(dist, zoomlimitations);
            if (framing)
                wanted = std::min(std::max(wanted, ZoomToFrame(mine, theirs, screensizeratio)),
                                  zoomlimitations.y + ZOOM_BASE);
            // Easing in never goes closer than holding the eggs allows.
            if (held) wanted = std::max(wanted, HoldZoom(mine, held->transform.position()));
            if (cam->orthographicSize != wanted)
                cam->orthographicSize = Mathf::Lerp(cam->orthographicSize, wanted, ZOOM_RATE * Time::deltaTime);
        }
        if (held) OpenZoomToHold(*cam, followed->transform.position(), held->transform.position());
        zoomlimitationsortho = BoundsFor(cam->orthographicSize, screensizeratio);
    }

    Vector3 goal = followed->transform.position() + offsetPosition;
    if (framing) {
        const Vector3 mine = followed->transform.position();
        const Vector3 middle = (mine + other->transform.position()) * 0.5f;
        goal.x = middle.x;
        goal.y = middle.y + FRAME_LIFT;
        if (cam) {
            // Eggs too far apart for the widest view: the player's own stays in it.
            const float halfHeight = std::max(cam->orthographicSize - FRAME_MARGIN.y, 0.f);
            const float halfWidth = std::max(cam->orthographicSize * screensizeratio - FRAME_MARGIN.x, 0.f);
            goal.x = Mathf::Clamp(goal.x, mine.x - halfWidth, mine.x + halfWidth);
            goal.y = Mathf::Clamp(goal.y, mine.y - halfHeight, mine.y + halfHeight);
        }
    }
    Vector3 p = transform().position();
    const float dt = Time::deltaTime;
    p.x = Mathf::SmoothDamp(p.x, goal.x, velocity.x, smoothTime, dt);
    p.y = Mathf::SmoothDamp(p.y, goal.y, velocity.y, smoothTime, dt);
    if (cam) {
        p.x = KeepWithin(p.x, zoomlimitationsortho.xMin, zoomlimitationsortho.xMax);
        p.y = KeepWithin(p.y, zoomlimitationsortho.yMin, zoomlimitationsortho.yMax);
    }
    transform().SetPosition(p);
    HoldEggsInView();
}

float SmoothFollow2D::HoldZoomLimit() const {
    // As wide as the arena, if the eggs need it: two eggs at opposite walls;
    // and as tall as an egg kicked far above the other needs.
    const float arenaWide = (ARENA_LOW_X + ARENA_HIGH_X) * 0.5f / std::max(screensizeratio, 0.1f);
    return std::max({zoomlimitations.y + ZOOM_BASE, arenaWide, HOLD_ZOOM_LIMIT});
}

float SmoothFollow2D::HoldZoom(Vector3 mine, Vector3 theirs) const {
    return std::min(ZoomToKeepInView(mine, theirs, screensizeratio), HoldZoomLimit());
}

void SmoothFollow2D::OpenZoomToHold(Camera& cam, Vector3 mine, Vector3 theirs) {
    // The room the eggs need grows only as fast as they move apart. (When the
    // computer's hidden egg comes back, the view takes it in at once: the
    // HUD comes back in the same frame.)
    cam.orthographicSize = std::max(cam.orthographicSize, HoldZoom(mine, theirs));
}

GameObject* SmoothFollow2D::HeldOtherEgg() const {
    GameObject* other = opponent.get();
    return other && HoldingBothEggs() ? other : target.get();
}

void SmoothFollow2D::HoldEggsInView() {
    GameObject* mine = target.get();
    GameObject* theirs = HeldOtherEgg();
    Camera* cam = camera_.Of(*gameObject());
    if (!mine || !theirs || !cam) return;
    const Vector3 a = mine->transform.position(), b = theirs->transform.position();
    // The eggs may have moved apart in this frame's physics: the view opens here too.
    OpenZoomToHold(*cam, a, b);
    const CameraRect arena = HoldBounds(cam->orthographicSize, screensizeratio);
    const Vector3 p = transform().position();
    Vector3 held = KeepBothInView(p, a, b, cam->orthographicSize, screensizeratio, arena);
    ClearOfSuperButton(held, a, b, cam->orthographicSize, screensizeratio, arena);
    // Held at an edge: the smoothing starts from rest there, not pushing on into it.
    if (held.x != p.x) velocity.x = 0;
    if (held.y != p.y) velocity.y = 0;
    if (held != p) transform().SetPosition(held);
}

// The eggs have moved in this frame's physics steps since Update: the hold is
// applied again to where they are now, before the frame is drawn.
void SmoothFollow2D::LateUpdate() {
    if (isMatchStarted) HoldEggsInView();
}

}  // namespace kav
