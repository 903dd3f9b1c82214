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
    r.yMax = ARENA_TOP - zoom;
    r.xMin = zoom * ratio - ARENA_LOW_X;
    r.xMax = ARENA_HIGH_X - zoom * ratio;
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
}  // namespace

Vector3 SmoothFollow2D::KeepBothInView(Vector3 p, Vector3 mine, Vector3 theirs, float zoom, float ratio,
                                       const CameraRect& arena) {
    const float halfWidth = std::max(zoom * ratio - EGG_VIEW_MARGIN.x, 0.f);
    const float below = std::max(zoom - EGG_VIEW_MARGIN.y, 0.f);
    const float above = std::max(zoom * (1 - HUD_SHARE) - EGG_VIEW_MARGIN.y, 0.f);
    p.x = HoldAlong(p.x, mine.x, theirs.x, halfWidth, halfWidth, arena.xMin, arena.xMax);
    p.y = HoldAlong(p.y, mine.y, theirs.y, below, above, arena.yMin, arena.yMax);
    return p;
}

bool SmoothFollow2D::FramingBothEggs() const { return frameBothEggs && EggSuperPowerState::PowerActive; }

bool SmoothFollow2D::WatchingBothEggs() const {
    // The computer's owl and chameleon hide its egg while they run: the view
    // is not held on it then (that would give it away), only afterwards.
    if (EggSuperPowerState::PowerActive) return frameBothEggs;
    return Time::time < watchUntil_;
}

void SmoothFollow2D::Start() {
    if (Camera::screenHeight > 0)
        screensizeratio = static_cast<float>(Camera::screenWidth) / static_cast<float>(Camera::screenHeight);
    FindEggs();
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
    if (!isMatchStarted || !isTargetFollowing) return;
    if (!target || !opponent) FindEggs();
    GameObject* followed = target.get();
    if (!followed) return;
    Camera* cam = camera_.Of(*gameObject());

    smoothTime = Mathf::SmoothStep(smoothTime, smoothTimeInGame, 0.1f);

    GameObject* other = opponent.get();
    const bool framing = other && FramingBothEggs();
    if (EggSuperPowerState::PowerActive) watchUntil_ = Time::time + AFTER_POWER_WATCH;
    const bool watching = other && WatchingBothEggs();
    if (cam) {
        if (other) {
            const Vector3 mine = followed->transform.position(), theirs = other->transform.position();
            dist = Vector3::Distance(mine, theirs);
            float wanted = WantedZoom(dist, zoomlimitations);
            if (framing)
                wanted = std::min(std::max(wanted, ZoomToFrame(mine, theirs, screensizeratio)),
                                  zoomlimitations.y + ZOOM_BASE);
            if (cam->orthographicSize != wanted)
                cam->orthographicSize = Mathf::Lerp(cam->orthographicSize, wanted, ZOOM_RATE * Time::deltaTime);
            if (watching) {
                // Opening up to hold both eggs cannot wait for the easy zoom;
                // the room they need grows only as fast as they move apart.
                const float needed = std::min(ZoomToKeepInView(mine, theirs, screensizeratio), WatchZoomLimit());
                cam->orthographicSize = std::max(cam->orthographicSize, needed);
            }
        }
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
    if (watching) HoldBothEggs();
}

float SmoothFollow2D::WatchZoomLimit() const {
    // As wide as the arena, if the eggs need it: two eggs at opposite walls;
    // and as tall as the arena: an egg thrown to the ceiling while the other
    // lies on the floor (the view is then wider than the arena and stands
    // midway across it).
    const float arenaWide = (ARENA_LOW_X + ARENA_HIGH_X) * 0.5f / std::max(screensizeratio, 0.1f);
    const float arenaTall = (ARENA_TOP + ARENA_BOTTOM) * 0.5f;
    return std::max({zoomlimitations.y + ZOOM_BASE, arenaWide, arenaTall});
}

void SmoothFollow2D::HoldBothEggs() {
    GameObject* mine = target.get();
    GameObject* theirs = opponent.get();
    Camera* cam = camera_.Of(*gameObject());
    if (!mine || !theirs || !cam) return;
    // The watch may start after this frame's Update (a power ending in a
    // delayed call): the view opens here too.
    const float needed = std::min(ZoomToKeepInView(mine->transform.position(), theirs->transform.position(), screensizeratio),
                                  WatchZoomLimit());
    cam->orthographicSize = std::max(cam->orthographicSize, needed);
    Vector3 p = transform().position();
    const Vector3 held = KeepBothInView(p, mine->transform.position(), theirs->transform.position(),
                                        cam->orthographicSize, screensizeratio,
                                        BoundsFor(cam->orthographicSize, screensizeratio));
    // Held at an edge: the smoothing starts from rest there, not pushing on into it.
    if (held.x != p.x) velocity.x = 0;
    if (held.y != p.y) velocity.y = 0;
    if (held != p) transform().SetPosition(held);
}

// The eggs have moved in this frame's physics steps since Update: the hold is
// applied again to where they are now, before the frame is drawn.
void SmoothFollow2D::LateUpdate() {
    if (!isMatchStarted || !isTargetFollowing || !opponent || !WatchingBothEggs()) return;
    HoldBothEggs();
}

}  // namespace kav
