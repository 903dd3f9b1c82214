#pragma once
// FlyEffectParticle: a flight trail of particles. It holds the particle
// systems on its object and its children (gathered when it is created);
// StartEffect turns their emission on and plays them, except on a low-end
// device; StopEffect turns emission off and the particles already out fade
// as they would.

#include <vector>

#include "fight/FlyEffectHelper.h"
#include "platform/engine/Ref.h"

namespace kav {

class ParticleSystem;

class FlyEffectParticle : public FlyEffectHelper {
public:
    std::vector<Ref<ParticleSystem>> particles;

    void StartEffect() override;
    void StopEffect() override;

protected:
    void Awake() override;
};

}  // namespace kav
