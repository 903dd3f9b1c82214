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

bool SmoothFollow2D::FramingBothEggs() const { return frameBothEggs && EggSuperPowerState::PowerActive; }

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
    Camera* cam = gameObject()->GetComponent<Camera>();

    smoothTime = Mathf::SmoothStep(smoothTime, smoothTimeInGame, 0.1f);

    GameObject* other = opponent.get();
    const bool framing = other && FramingBothEggs();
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
}

}  // namespace kav
