#include "powers/SharedEffect.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"

namespace kav::SharedEffect {

GameObject* PlayAt(Ref<GameObject>& slot, const std::string& effectName, Vector3 position) {
    GameObject* effect = slot.get();
    if (!effect) {
        if (effectName.empty()) return nullptr;
        const Template* tmpl = ParticleEffects::Find(effectName);
        effect = tmpl ? tmpl->Instantiate() : nullptr;
        if (!effect) return nullptr;
        // Kept for reuse: it must not go back to a pool (or be destroyed)
        // when one showing ends.
        for (ParticleSystem* ps : effect->GetComponentsInChildren<ParticleSystem>(true)) ps->recycleWhenDone = false;
        slot = effect;
    }
    effect->transform.SetPosition(position);
    if (!effect->activeSelf()) effect->SetActive(true);
    if (auto* ps = effect->GetComponent<ParticleSystem>()) ps->Play(true);
    return effect;
}

}  // namespace kav::SharedEffect
