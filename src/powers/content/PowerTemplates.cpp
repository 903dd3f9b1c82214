#include "powers/content/PowerTemplates.h"

#include "platform/render/ParticleEffects.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

void RegisterPowerTemplates() {
    RegisterFlyTrailTemplates();
    RegisterOwlTemplates();
    RegisterParrotTemplates();
    RegisterPenguinTemplates();
    RegisterDuckTemplates();
}

Template ChameleonPuff() {
    if (const Template* puff = ParticleEffects::Find("chameleon_blend")) return *puff;
    return {};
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
