#include "fight/GroundColliderController.h"

#include "fight/MapMainHandler.h"
#include "platform/engine/Collision.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Singleton.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"

namespace kav {

// One instance of each effect, moved and played again at every touch, so a
// sliding egg keeps one stream of dust instead of a pile of effect objects.
Ref<GameObject> GroundColliderController::Prepare(const std::string& effect) {
    if (effect.empty()) return {};
    GameObject* o = ParticleEffects::Spawn(effect, {0, 0, EFFECT_DEPTH}, nullptr, false);
    if (!o) return {};
    // Kept by the floor: it must not go back to its pool when it has played.
    for (ParticleSystem* ps : o->GetComponentsInChildren<ParticleSystem>(true)) ps->recycleWhenDone = false;
    return Ref<GameObject>(o);
}

void GroundColliderController::Start() {
    smoke_ = Prepare(smokeEffect);
    hay_ = Prepare(hayEffect);
}

void GroundColliderController::PlaceAndPlay(Vector2 point) {
    for (const Ref<GameObject>& ref : {smoke_, hay_}) {
        GameObject* effect = ref.get();
        if (!effect) continue;
        effect->transform.SetPosition({point.x, point.y, EFFECT_DEPTH});
        if (auto* ps = effect->GetComponent<ParticleSystem>()) ps->Play(true);
    }
}

void GroundColliderController::OnCollisionEnter(const Collision& collision) {
    if (collision.contactCount < 1) return;
    const Vector2 point = collision.GetContact(0).point;
    PlaceAndPlay(point);
    if (collision.tag == "Egg")
        if (MapMainHandler* arena = Singleton<MapMainHandler>::TryInstance())
            arena->PlayGroundHitEffect({point.x, point.y, 0});
}

void GroundColliderController::OnCollisionStay(const Collision& collision) {
    if (collision.contactCount < 1 || !collision.rigidbody) return;
    if (collision.rigidbody->velocity().Magnitude() <= MIN_SLIDE_SPEED) return;
    PlaceAndPlay(collision.GetContact(0).point);
}

}  // namespace kav
