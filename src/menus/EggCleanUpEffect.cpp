/*
 * Plays a burst of sparkles on a pooled object. Play registers the template on first use and
 * spawns a copy under the model; enabling it restarts its age. Update derives every sparkle's
 * place, turn, size and alpha from that age alone, so a reused burst needs no other reset. At full
 * age the object recycles itself, so the pointer from Play is good only for that one burst.
 */
#include "menus/EggCleanUpEffect.h"

#include <cmath>
#include <memory>

#include "menus/EggCardArt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSprite.h"

namespace kav {

namespace {
constexpr float REACH = 110;
constexpr float SPARK_SIZE = 46;
constexpr int SPARK_DEPTH = 5;
constexpr Color SPARK_COLORS[] = {Color::Bytes(255, 244, 160), Color::Bytes(160, 230, 255), Color(1, 1, 1, 1)};
}  // namespace

struct EggCleanUpEffectBuild {
    static GameObject* Build() {
        EggCardArt::Register();
        GameObject* root = GameObject::Create(EggCleanUpEffect::TEMPLATE_NAME);
        auto* effect = root->AddComponent<EggCleanUpEffect>();
        for (int i = 0; i < EggCleanUpEffect::SPARKS; ++i) {
            UiSprite* s = UiBuild::Sprite(root, "Spark" + std::to_string(i), EggCardArt::SPARK, {},
                                          {SPARK_SIZE, SPARK_SIZE}, SPARK_DEPTH, SPARK_COLORS[i % 3]);
            effect->sparks_.push_back(Ref<UiSprite>(s));
        }
        return root;
    }
};

EggCleanUpEffect* EggCleanUpEffect::Play(GameObject* model) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        Resources::Register<Template>(TEMPLATE_NAME, [] {
            return std::make_shared<Template>(Template{TEMPLATE_NAME, [] { return EggCleanUpEffectBuild::Build(); }});
        });
        if (auto tmpl = Resources::Load<Template>(TEMPLATE_NAME)) Pool::CreatePool(*tmpl);
    }
    auto tmpl = Resources::Load<Template>(TEMPLATE_NAME);
    if (!tmpl || !model) return nullptr;
    GameObject* o = Pool::Spawn(*tmpl, {}, 0, &model->transform);
    if (!o) return nullptr;
    o->transform.SetLocalPosition({0, 0, 0});
    o->transform.SetLocalScale({1, 1, 1});
    return o->GetComponent<EggCleanUpEffect>();
}

void EggCleanUpEffect::OnEnable() {
    age_ = 0;
    // Sets the first pose at once, so a reused burst does not start from its faded end pose.
    Update();
}

void EggCleanUpEffect::Update() {
    age_ += Time::unscaledDeltaTime;
    const float t = std::min(1.f, age_ / DURATION);
    // Fast at first, then slowing: at half time the sparkles are already 0.75 of the way out.
    const float out = 1 - (1 - t) * (1 - t);
    for (std::size_t i = 0; i < sparks_.size(); ++i) {
        UiSprite* s = sparks_[i].get();
        if (!s) continue;
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sparks_.size()) + 0.4f;
        // Neighbours fly to 0.7, 0.85 and 1 times REACH, that is 77, 93.5 and 110, which breaks up
        // the even ring.
        const float reach = REACH * (0.7f + 0.3f * static_cast<float>(i % 3) / 2.f) * out;
        s->transform().SetLocalPosition({std::cos(a) * reach, std::sin(a) * reach * 1.2f, 0});
        s->transform().SetLocalEulerAngles({0, 0, 240 * t + static_cast<float>(i) * 20});
        // Grows to full size by t = 0.3, then shrinks to half size at t = 1.
        const float grow = t < 0.3f ? t / 0.3f : 1 - (t - 0.3f) / 0.7f * 0.5f;
        s->transform().SetLocalScale({grow, grow, 1});
        s->SetAlpha(1 - t);
    }
    if (t >= 1) Pool::Recycle(gameObject());
}

}  // namespace kav
