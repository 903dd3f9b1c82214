/*
 * Carries a cannon ball from firing to burst. Init gives a fresh or reused ball its velocity, and
 * OnTriggerEnter sorts what it meets and either lets it fly on or ends it through DestroyMe. The
 * flag exploded_ makes one flight burst once, and OnEnable clears it for the next use from the
 * pool.
 */
#include "powers/ParrotBombHandler.h"

#include "fight/EggController.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Rigidbody.h"
#include "platform/render/ParticleEffects.h"
#include "powers/EggSuperPowerController.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers/PowerBlow.h"

namespace kav {

void ParrotBombHandler::OnEnable() { exploded_ = false; }

void ParrotBombHandler::Init(Rigidbody* mighty) {
    AllMighty = mighty;
    if (auto* rb = gameObject()->GetComponent<Rigidbody>()) {
        // A ball back from the pool may still spin from its last flight.
        rb->SetAngularVelocity(0);
        rb->SetVelocity(ShootingVelocity.xy());
    }
}

void ParrotBombHandler::OnTriggerEnter(Collider& other) {
    if (exploded_) return;
    GameObject* o = other.gameObject();
    if (!o) return;
    if (o->CompareTag("Egg")) {
        EggController* egg = PowerBlow::EggOf(other);
        if (!egg) return;
        Rigidbody* own = AllMighty.get();
        if (own && egg->body() == own) return;  // the parrot's own egg: fly on
        bool byUser = true;
        // Without the parrot's egg, the hit is credited to the side opposite the struck egg.
        if (EggController* parrot = PowerBlow::EggOfBody(own)) byUser = parrot->isUserEgg;
        else byUser = !egg->isUserEgg;
        PowerBlow::Strike(*egg, Damage, transform().position(), byUser);
        if (auto* powers = egg->gameObject()->GetComponent<EggSuperPowerController>()) powers->GetDizzy(DizzyDuration);
        DestroyMe();
        return;
    }
    // A penguin bursts along with the ball, whichever side raised it; the ball's own burst follows
    // below.
    if (o->CompareTag("SuperPowerEgg"))
        if (auto* penguin = o->GetComponentInParent<PenguenKamikazeHandler>()) penguin->DestroyMe();
    DestroyMe();
}

void ParrotBombHandler::DestroyMe() {
    if (exploded_) return;
    exploded_ = true;
    if (!ExplodeSound.empty()) Audio::PlayOneShot(Audio::Clip(ExplodeSound));
    if (!ExplodeEffect.empty()) ParticleEffects::Spawn(ExplodeEffect, transform().position());
    Pool::Recycle(gameObject());
}

}  // namespace kav
