#include "fight/SmoothFollow2D.h"

#include <cmath>

#include "core/GameEventManager.h"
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

    if (cam) {
        if (GameObject* other = opponent.get()) {
            dist = Vector3::Distance(followed->transform.position(), other->transform.position());
            const float wanted = WantedZoom(dist, zoomlimitations);
            if (cam->orthographicSize != wanted)
                cam->orthographicSize = Mathf::Lerp(cam->orthographicSize, wanted, ZOOM_RATE * Time::deltaTime);
        }
        zoomlimitationsortho = BoundsFor(cam->orthographicSize, screensizeratio);
    }

    const Vector3 goal = followed->transform.position() + offsetPosition;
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
