/*
 * Flies single pooled coins that spin as they travel and return to the pool on arrival. Send
 * spawns a coin from a template and hands it to FlyTo, which clears old tweens, starts one tween
 * for the spin and one for the path, and plays a sound; the end of the path calls Land. The coin
 * object carries position and final scale, while its child model carries spin and growth.
 */
#include "menus/CoinFlyAnimator.h"

#include <cmath>
#include <numbers>

#include "menus/CurrencyIconArt.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Ease.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiWidget.h"

namespace kav {

// Index of the next sound to play, shared by all coins so that coins sent in a row step through
// the list.
int CoinFlyAnimator::lastCoin = 0;

namespace {

constexpr Vector2 COIN_SIZE{52, 52};

// The builder keeps the two pointers, not copies of the text, so both strings must outlive the
// template.
Template CoinTemplate(const char* name, const char* texture) {
    return {name, [name, texture] {
                CurrencyIconArt::Register();
                GameObject* coin = GameObject::Create(name);
                auto* animator = coin->AddComponent<CoinFlyAnimator>();
                animator->CoinModel = UiBuild::Sprite(coin, "CoinModel", texture, {}, COIN_SIZE)->gameObject();
                animator->CoinSoundFXList = {"fx/coin1", "fx/coin2", "fx/coin1", "fx/coin2", "fx/coin1", "fx/coin2"};
                return coin;
            }};
}

const Template& Pooled(const Template& t) {
    Pool::CreatePool(t);
    return t;
}

/// The highest depth of `parent`'s own widget, 0 without one.
int DepthOf(const Transform* parent) {
    const UiWidget* w = parent ? parent->gameObject()->GetComponent<UiWidget>() : nullptr;
    return w ? w->depth : 0;
}

}  // namespace

const Template& CoinFlyAnimator::EnergyCoin() {
    static const Template t = CoinTemplate(ENERGY_TEMPLATE, CurrencyIconArt::ENERGY);
    return Pooled(t);
}

const Template& CoinFlyAnimator::GoldCoin() {
    static const Template t = CoinTemplate(GOLD_TEMPLATE, CurrencyIconArt::COIN);
    return Pooled(t);
}

// Returns null if no coin could be spawned. The coin recycles itself on landing, so a kept pointer
// may later refer to a coin on another flight.
CoinFlyAnimator* CoinFlyAnimator::Send(const Template& coin, Vector2 from, Vector2 to, Transform* parent,
                                       float ScaleFrom, float ScaleTo, float duration) {
    GameObject* o = Pool::Spawn(coin, {}, 0, parent);
    auto* animator = o ? o->GetComponent<CoinFlyAnimator>() : nullptr;
    if (animator) animator->FlyTo(from, to, parent, ScaleFrom, ScaleTo, duration);
    return animator;
}

void CoinFlyAnimator::FlyTo(Vector2 from, Vector2 to, Transform* parent, float ScaleFrom, float ScaleTo,
                            float duration) {
    GameObject* model = CoinModel.get();
    if (!model) return;
    if (parent && gameObject()->transform.parent() != parent) gameObject()->transform.SetParent(parent, false);
    if (auto* sprite = model->GetComponent<UiSprite>()) sprite->depth = DepthOf(parent) + RenderQueue;
    // A reused coin may still have tweens from its last flight, which would pull it off course or
    // land it early.
    Tweens::Kill(gameObject());
    Tweens::Kill(model);
    model->transform.SetLocalEulerAngles({});
    gameObject()->transform.SetLocalPosition({from.x, from.y, 0});
    const bool scaled = ScaleTo != 1.f || ScaleFrom != 1.f;
    // The two scales multiply: with ScaleFrom 0.5 and ScaleTo 2 the coin appears at 1 and, as the
    // model grows to 1, ends at 2.
    gameObject()->transform.SetLocalScale(scaled ? Vector3{ScaleTo, ScaleTo, 1} : Vector3{1, 1, 1});
    model->transform.SetLocalScale(scaled ? Vector3{ScaleFrom, ScaleFrom, 1} : Vector3{1, 1, 1});
    flying_ = true;

    const Ref<GameObject> modelRef(model);
    // A turn about the vertical axis seen face on: the picture's width follows the cosine.
    Tweens::Value(model, 0.f, 1.f, duration, [modelRef, scaled, ScaleFrom](float t) {
        GameObject* m = modelRef.get();
        if (!m) return;
        const float grow = scaled ? ScaleFrom + (1 - ScaleFrom) * t : 1.f;
        const float turn = std::cos(2 * std::numbers::pi_v<float> * TURNS * t);
        // The floor of 0.08 keeps a thin edge visible at a quarter turn, where the cosine is 0.
        m->transform.SetLocalScale({grow * std::max(0.08f, std::abs(turn)), grow, 1});
    });
    Tweens::MoveLocal(gameObject(), {to.x, to.y, 0}, duration).SetEase(Ease::OutCubic).OnComplete([this] { Land(); });

    // Not range-checked, so the list needs at least MaxSound entries.
    const std::string& sound = CoinSoundFXList[static_cast<size_t>(lastCoin % MaxSound)];
    lastCoin = (lastCoin + 1) % MaxSound;
    if (!sound.empty()) Audio::Backend().PlayOneShot(Audio::Clip(sound));
}

void CoinFlyAnimator::Land() {
    // Cleared before recycling, since the object may be handed out again after that.
    flying_ = false;
    Pool::Recycle(gameObject());
}

}  // namespace kav
