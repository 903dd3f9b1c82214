/*
 * Switches the emission of a set of particle systems gathered once in Awake.
 */
#include "powers/FlyEffectParticle.h"

#include "platform/engine/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace kav {

void FlyEffectParticle::Awake() {
    for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) particles.push_back(ps);
}

void FlyEffectParticle::StartEffect() {
    if (IsLowEndDevice()) return;
    for (auto& ref : particles)
        if (ParticleSystem* ps = ref.get()) {
            ps->SetEmission(true);
            // Played without its children, since Awake has put their systems in the list as well.
            ps->Play(false);
        }
}

void FlyEffectParticle::StopEffect() {
    for (auto& ref : particles)
        if (ParticleSystem* ps = ref.get()) ps->SetEmission(false);
}

}  // namespace kav
