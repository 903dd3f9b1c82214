#include "powers/content/PowerTemplates.h"

#include "fight/EggTemplates.h"
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "powers/EggSuperPowerController.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

void RegisterPowerTemplates() {
    // Every egg body built from now on carries its super power controller.
    EggTemplates::SetPowerSideMaker(
        [](GameObject& egg) -> EggSuperPowerState* { return egg.AddComponent<EggSuperPowerController>(); });
    RegisterFlyTrailTemplates();
    RegisterOwlTemplates();
    RegisterParrotTemplates();
    RegisterPenguinTemplates();
    RegisterDuckTemplates();
    RegisterEagleTemplates();
}

Template ChameleonPuff() {
    const Template* puff = ParticleEffects::Find("chameleon_blend");
    if (!puff) return {};
    // A puff goes back to its pool when its particles are gone, so a fight
    // of many chameleon powers reuses a couple of them.
    return {puff->name, [build = puff->build] {
                GameObject* o = build();
                if (auto* ps = o ? o->GetComponent<ParticleSystem>() : nullptr) ps->recycleWhenDone = true;
                return o;
            }};
}

Material OwlNightMaterial() {
    Material m;
    // Moonlight: the egg shows as a cool blue silhouette in the dark.
    m.color = Color::Bytes(120, 140, 235);
    return m;
}

Material ChameleonMaterial() {
    Material m;
    // Almost gone: a faint green shimmer the player can still follow.
    m.color = Color(0.55f, 0.9f, 0.55f, 0.34f);
    return m;
}

}  // namespace kav::PowerTemplates
