/*
 * Takes a coin from spawn to pool: enabling it shuts the claim gate for a moment, new touches are
 * then measured on screen against the coin, and a hit counts the gold and starts the timed trip
 * back. CoinClaimed is that gate; Claim shuts it, and here only the delayed call armed in OnEnable
 * opens it again. The end of the match also sends active coins back, but counts no gold for them.
 */
#include "fight/CollectableCoinHandler.h"

#include "fight/EggTemplates.h"
#include "fight/MatchManager.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffects.h"

namespace kav {

namespace {
const Vector3 FLY_AWAY{2, 20, 0};
}  // namespace

bool CollectableCoinHandler::WithinReach(Vector2 touch, Vector2 coin, float screenWidth) {
    // Scales the radius with the screen: at 2048 pixels wide it is 2048 × 70 / 1024 = 140 pixels.
    // The comparison is strict, so a touch exactly 140 pixels away misses.
    return Vector2::Distance(touch, coin) < screenWidth * TOUCH_RADIUS_PIXELS / TOUCH_RADIUS_SCREEN_WIDTH;
}

void CollectableCoinHandler::Awake() {
    // Held until OnDestroy, not until the coin is disabled, so a coin waiting in its pool hears
    // the event too and HandleGameEnded has to filter it out.
    MatchManager::GameEnded.Subscribe(this, &CollectableCoinHandler::HandleGameEnded);
    subscribed_ = true;
}

void CollectableCoinHandler::OnDestroy() {
    if (subscribed_) MatchManager::GameEnded.Unsubscribe(this, &CollectableCoinHandler::HandleGameEnded);
    subscribed_ = false;
}

// A pooled coin comes back claimed and frozen from its last flight; each
// time it is spawned it is a fresh coin again.
void CollectableCoinHandler::OnEnable() {
    CoinClaimed = true;
    SetSimulated(true);
    // Old timers go before the new one is armed; a ReturnToPool left from the last flight must not
    // recycle the coin in its new life.
    CancelInvoke();
    Invoke("BecomeCollectable", COLLECTABLE_DELAY, [this] { CoinClaimed = false; });
}

void CollectableCoinHandler::Update() {
    if (CoinClaimed || Input::touchCount() == 0) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    const int width = Input::screenWidth(), height = Input::screenHeight();
    const Vector2 onScreen = cam->WorldToScreenPoint(transform().position(), width, height);
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (WithinReach(t.position, onScreen, static_cast<float>(width))) {
            Claim();
            return;
        }
    }
}

void CollectableCoinHandler::Claim() {
    // Claim does not test the gate itself, so a caller must do so first, as Update does, or the
    // gold is counted twice.
    CoinClaimed = true;
    MatchManager::CollectedGold += 1;
    Sparkle();
    PlayCoinSound();
    SetSimulated(false);
    Tweens::Move(gameObject(), transform().position() + FLY_AWAY, FLY_AWAY_SECONDS);
    Invoke("ReturnToPool", RETURN_TO_POOL_DELAY, [this] { Pool::Recycle(gameObject()); });
}

void CollectableCoinHandler::OnCollisionEnter(const Collision& collision) {
    const int layer = collision.collider ? collision.collider->layer()
                                         : (collision.gameObject ? collision.gameObject->layer : -1);
    if (layer != EggTemplates::COIN_LAYER) PlayCoinSound();
}

void CollectableCoinHandler::HandleGameEnded() {
    if (!gameObject()->activeInHierarchy()) return;  // waiting in its pool
    Sparkle();
    Pool::Recycle(gameObject());
}

void CollectableCoinHandler::PlayCoinSound() {
    if (CoinSoundFXList.empty()) return;
    const auto& clip = CoinSoundFXList[static_cast<size_t>(Random::Range(0, static_cast<int>(CoinSoundFXList.size())))];
    Audio::PlayClipAtPoint(Audio::Clip(clip), transform().position());
}

void CollectableCoinHandler::Sparkle() {
    if (!ShinyParticle.empty()) ParticleEffects::Spawn(ShinyParticle, transform().position());
}

// A claimed coin floats away on its tween: no gravity, no collisions.
void CollectableCoinHandler::SetSimulated(bool on) {
    if (auto* body = gameObject()->GetComponent<Rigidbody>()) {
        if (!on) {
            // Stopped before it turns kinematic, so no old speed or spin is left when the coin is
            // simulated again.
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
        body->SetKinematic(!on);
    }
    for (Collider* c : gameObject()->GetComponents<Collider>()) c->SetEnabled(on);
}

}  // namespace kav
