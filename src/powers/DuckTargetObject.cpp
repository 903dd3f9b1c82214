/*
 * Runs one duck from launch to explosion. PlayAnimationOnTouch places and pushes it, then physics
 * carries it down until OnTriggerEnter decides by tag what the contact means. An opposing egg, the
 * ground or a border leads to DestroyMe, which hands the object back to the pool. The hit counter
 * and both effect instances are static, so all ducks share them.
 */
#include "powers/DuckTargetObject.h"

#include "fight/EggController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers/PowerBlow.h"
#include "powers/SharedEffect.h"

namespace kav {

Ref<GameObject> DuckTargetObject::TargetEffectInstance;
Ref<GameObject> DuckTargetObject::ExplodeEffectInstance;
int DuckTargetObject::NumberOfEggsHit = 0;

void DuckTargetObject::Awake() {
    if (!rigidBody) rigidBody = gameObject()->GetComponent<Rigidbody>();
    if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
}

// A recycled duck still has exploded_ set, and until it is cleared OnTriggerEnter and DestroyMe
// both return at once.
void DuckTargetObject::OnEnable() { exploded_ = false; }

void DuckTargetObject::PlayAnimationOnTouch(Vector3 target, Rigidbody* creator) {
    AllMighty = creator;
    // The sender's side is kept now: the sender may be gone when the duck lands.
    if (EggController* sender = PowerBlow::EggOfBody(creator)) senderIsUser_ = sender->isUserEgg;
    // A target at y = 2 puts the duck at y = 17.
    transform().SetPosition(target + Vector3{0, DROP_HEIGHT, 0});
    SharedEffect::PlayAt(TargetEffectInstance, TargetEffect, target);
    transform().SetRotationZ(0);
    // Motion left from an earlier dive is cleared before the push, so that it does not add to the
    // new one.
    if (Rigidbody* rb = rigidBody.get()) {
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->AddTorque(DIVE_TORQUE);
        rb->AddForce({0, -DIVE_FORCE});
    }
    if (AudioSource* s = audioSource.get(); s && !FlySound.empty()) {
        s->pitch = Random::Range(0.7f, 1.f);
        s->SetClip(FlySound[static_cast<size_t>(Random::Range(0, static_cast<int>(FlySound.size())))]);
        s->Play();
    }
}

void DuckTargetObject::OnTriggerEnter(Collider& other) {
    if (exploded_) return;
    GameObject* o = other.gameObject();
    if (!o) return;
    if (o->CompareTag("Egg")) {
        EggController* egg = PowerBlow::EggOf(other);
        // Returning without DestroyMe lets the duck fall on through its sender.
        if (!egg || egg->body() == AllMighty.get()) return;  // its sender: nothing
        // Only the first MaxDamage ducks of a duck power hurt; later ones
        // still land as hits.
        if (NumberOfEggsHit <= MaxDamage - 1) {
            ++NumberOfEggsHit;
            PowerBlow::Strike(*egg, Damage, transform().position(), senderIsUser_);
        } else {
            PowerBlow::StrikeWithoutDamage(*egg, senderIsUser_);
        }
        DestroyMe();
        return;
    }
    if (o->CompareTag("Ground") || o->CompareTag("Border")) {
        DestroyMe();
        return;
    }
    if (o->CompareTag("SuperPowerEgg"))
        if (auto* penguin = o->GetComponentInParent<PenguenKamikazeHandler>()) penguin->DestroyMe();
}

void DuckTargetObject::DestroyMe() {
    if (exploded_) return;
    // Set before the effects and the recycling, so a second contact cannot explode the duck twice.
    exploded_ = true;
    if (!ExplodeSound.empty()) Audio::PlayOneShot(Audio::Clip(ExplodeSound), 1, Random::Range(0.5f, 1.f));
    SharedEffect::PlayAt(ExplodeEffectInstance, ExplodeEffect, transform().position());
    Pool::Recycle(gameObject());
}

}  // namespace kav
