/*
 * Moves a reusable set of coin sprites along a shared curve, each on its own delay. Fly sets the
 * schedule and hides the coins; Update advances one clock, shows each coin when its time comes,
 * has Place position it and counts it once it lands. A new Fly drops any flight still under way,
 * because both share the same coins, clock and counters.
 */
#include "menus/CoinFlight.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiSprite.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kav {

namespace {
constexpr const char* LANDING_CLIP = "fx/coin1";
// Height of the curve's bulge, as a part of the distance flown.
constexpr float BULGE = 0.35f;
constexpr float LANDING_SCALE = 0.7f;

// Slow at both ends for t from 0 to 1: 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }
}  // namespace

void CoinFlight::Fly(int count, float spacing, float flightSeconds, Vector2 from, Vector2 to) {
    from_ = from;
    to_ = to;
    clock_ = 0;
    // Update divides by this, so it must stay above zero.
    flightSeconds_ = std::max(0.01f, flightSeconds);
    started_ = std::max(0, count);
    landed_ = 0;
    while (static_cast<int>(coins_.size()) < started_) {
        const std::string name = "FlyingCoin" + std::to_string(coins_.size() + 1);
        GameObject* o = GameObject::Create(name, &transform());
        auto* s = o->AddComponent<UiSprite>();
        s->textureName = textureName;
        s->size = coinSize;
        s->depth = depth;
        o->SetActive(false);
        coins_.push_back({Ref<UiSprite>(s), 0, true});
    }
    for (int i = 0; i < static_cast<int>(coins_.size()); ++i) {
        Coin& c = coins_[static_cast<std::size_t>(i)];
        // Coins beyond this flight's count are marked landed so that Update passes over them: with
        // ten coins made and four asked for, 4 to 9 stay hidden.
        c.landed = i >= started_;
        c.leavesAt = static_cast<float>(i) * spacing;
        if (UiSprite* s = c.sprite.get()) s->gameObject()->SetActive(false);
    }
}

int CoinFlight::flyingCount() const {
    int n = 0;
    for (const Coin& c : coins_)
        if (!c.landed && clock_ >= c.leavesAt) ++n;
    return n;
}

void CoinFlight::Place(Coin& coin, float t) {
    UiSprite* s = coin.sprite.get();
    if (!s) return;
    const float e = EaseInOut(t);
    const Vector2 d{to_.x - from_.x, to_.y - from_.y};
    // The factor 4e(1 - e) is 0 at both ends and 1 halfway, so a flight of 400 units rises 140
    // above the straight line at its middle.
    const float lift = BULGE * std::sqrt(d.x * d.x + d.y * d.y) * 4 * e * (1 - e);
    s->gameObject()->transform.SetLocalPosition({from_.x + d.x * e, from_.y + d.y * e + lift, 0});
    const float scale = 1 - (1 - LANDING_SCALE) * e;
    s->gameObject()->transform.SetLocalScale({scale, scale, 1});
}

void CoinFlight::Update() {
    if (landed_ >= started_) return;
    clock_ += Time::unscaledDeltaTime;
    for (Coin& c : coins_) {
        if (c.landed || clock_ < c.leavesAt) continue;
        const float t = (clock_ - c.leavesAt) / flightSeconds_;
        UiSprite* s = c.sprite.get();
        if (t >= 1) {
            // Counted even if the sprite is gone; otherwise landed_ would never reach started_ and
            // done() would stay false.
            c.landed = true;
            ++landed_;
            if (s) s->gameObject()->SetActive(false);
            if (AudioSource* sound = landingSound.get()) sound->PlayOneShot(Audio::Clip(LANDING_CLIP), 0.5f);
            continue;
        }
        if (s && !s->gameObject()->activeSelf()) s->gameObject()->SetActive(true);
        Place(c, t);
    }
}

}  // namespace kav
