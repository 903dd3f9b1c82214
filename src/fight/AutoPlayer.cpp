#include "fight/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "fight/GameManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiWidget.h"

namespace kav {

namespace {

// Distances in world units as the screen shows them.
// Dive leans by distance to the other egg: from far away a long flat dive
// covers ground, close by a steep hop puts the egg above the other one for a
// kick down onto it.
constexpr float FAR_UNITS = 10.f;
constexpr float MIDDLE_UNITS = 5.f;
// How high above the other egg the egg must be before a kick can come down
// onto it, and the rise speed (units/s) below which it is near its top.
constexpr float KICK_HEIGHT_UNITS = 1.f;
constexpr float KICK_APEX_SPEED = 2.f;
// A dive that has not kicked by then kicks sideways when the other egg is close.
constexpr float LATE_KICK_SECONDS = 1.0f;
constexpr float LATE_KICK_UNITS = 6.f;
// A dive tap that has not lifted the egg by then did not happen.
constexpr float DIVE_CHECK_SECONDS = 0.5f;
constexpr float RISE_SPEED = 1.f;
// Aim a little below the other egg's centre: a blow low on the shell is worth more.
constexpr float AIM_BELOW_UNITS = 0.3f;
// Real seconds a kick's turn and the tap's frame add before the egg flies.
constexpr float KICK_LEAD_SECONDS = 0.1f;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    return d < 0 ? d + 360.f : d;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// A kick aims along the line from the egg to the finger, so a target off the
// screen is reached by a finger where that line leaves the screen.
Vector2 KeepOnScreen(Vector2 from, Vector2 target, float w, float h) {
    const float margin = 0.01f;
    const float x0 = margin * w, x1 = (1 - margin) * w, y0 = margin * h, y1 = (1 - margin) * h;
    auto inside = [&](Vector2 p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
    if (inside(target)) return target;
    if (!inside(from)) return {std::clamp(target.x, x0, x1), std::clamp(target.y, y0, y1)};
    float t = 1;
    const Vector2 d{target.x - from.x, target.y - from.y};
    if (d.x > 0) t = std::min(t, (x1 - from.x) / d.x);
    if (d.x < 0) t = std::min(t, (x0 - from.x) / d.x);
    if (d.y > 0) t = std::min(t, (y1 - from.y) / d.y);
    if (d.y < 0) t = std::min(t, (y0 - from.y) / d.y);
    return {from.x + d.x * t, from.y + d.y * t};
}

}  // namespace

AutoPlayer::Skill AutoPlayer::Skill::ForLevel(float level) {
    const float k = std::clamp(level, 0.f, 1.f);
    // Beginner, ordinary, expert; blended piecewise between them.
    const Skill low{0.45f, 0.14f, 0.30f}, mid{0.25f, 0.06f, 0.12f}, high{0.12f, 0.015f, 0.02f};
    const Skill& a = k < 0.5f ? low : mid;
    const Skill& b = k < 0.5f ? mid : high;
    const float t = k < 0.5f ? k / 0.5f : (k - 0.5f) / 0.5f;
    return {a.reactionDelay + (b.reactionDelay - a.reactionDelay) * t, a.aimNoise + (b.aimNoise - a.aimNoise) * t,
            a.misjudgeChance + (b.misjudgeChance - a.misjudgeChance) * t};
}

float AutoPlayer::Uniform(float lo, float hi) {
    if (!seeded_) {
        rng_ = seed;
        seeded_ = true;
    }
    // splitmix64: small, and the same sequence on every platform.
    rng_ += 0x9e3779b97f4a7c15ull;
    uint64_t z = rng_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    const float unit = static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    return lo + (hi - lo) * unit;
}

bool AutoPlayer::Chance(float p) { return Uniform(0.f, 1.f) < p; }

void AutoPlayer::Update() {
    if (!input) return;
    const Sight sight = Look();
    if (!sight.valid) {
        // Between rounds a tap already on its way is dropped: the egg it was
        // meant for is gone.
        if (lastLookTime_ >= 0) ForgetFight();
        return;
    }
    Think(sight);
}

AutoPlayer::Sight AutoPlayer::Look() {
    Sight s;
    GameManager* fight = Singleton<GameManager>::TryInstance();
    Camera* camera = Camera::main();
    if (!fight || !camera || !GameManager::GameInProgress) return s;
    GameObject* me = fight->EggObjectUser.get();
    GameObject* foe = fight->EggObjectOpponent.get();
    if (!me || !foe) return s;
    if (me != myEgg_.get() || foe != foeEgg_.get()) {
        ForgetFight();
        myEgg_ = Ref<GameObject>(me);
        foeEgg_ = Ref<GameObject>(foe);
    }
    const int w = Input::screenWidth(), h = Input::screenHeight();
    const Vector3 mePos = me->transform.position();
    s.me = camera->WorldToScreenPoint(mePos, w, h);
    s.foe = camera->WorldToScreenPoint(foe->transform.position(), w, h);
    const Vector2 above = camera->WorldToScreenPoint({mePos.x, mePos.y + 1.f, mePos.z}, w, h);
    s.unitPixels = std::max(1.f, Length({above.x - s.me.x, above.y - s.me.y}));
    s.myTilt = Wrap360(me->transform.rotationZ());
    s.foeTilt = Wrap360(foe->transform.rotationZ());
    const float dt = Time::time - lastLookTime_;
    if (lastLookTime_ >= 0 && dt > 0) {
        s.myVelocity = {(s.me.x - lastMe_.x) / dt, (s.me.y - lastMe_.y) / dt};
        s.foeVelocity = {(s.foe.x - lastFoe_.x) / dt, (s.foe.y - lastFoe_.y) / dt};
    } else {
        s.myVelocity = lastMyVelocity_;
    }
    s.valid = true;
    return s;
}

void AutoPlayer::ForgetFight() {
    plan_ = Plan::Waiting;
    planSince_ = Time::time;
    slowSince_ = -1;
    roseSinceDive_ = false;
    pending_.active = false;
    lastLookTime_ = -1;
    lastMyVelocity_ = {};
    superButton_ = {};
    nextButtonSearch_ = 0;
}

void AutoPlayer::Think(const Sight& s) {
    const float now = Time::time;
    const float speed = Length(s.myVelocity) / s.unitPixels;
    const float change =
        Length({s.myVelocity.x - lastMyVelocity_.x, s.myVelocity.y - lastMyVelocity_.y}) / s.unitPixels;
    // The first look has no speed yet; a bump needs two.
    const bool bumped = lastLookTime_ >= 0 && change > BUMP_SPEED_CHANGE;
    lastMe_ = s.me;
    lastFoe_ = s.foe;
    lastMyVelocity_ = s.myVelocity;
    lastLookTime_ = now;

    if (speed < SETTLE_SPEED) {
        if (slowSince_ < 0) slowSince_ = now;
    } else {
        slowSince_ = -1;
    }
    const bool settled = slowSince_ >= 0 && now - slowSince_ >= SETTLE_SECONDS;

    if (pending_.active) {
        if (Time::unscaledTime + 1e-6 >= pending_.at) LandPendingTap();
        return;
    }

    Vector2 button;
    if (Time::unscaledTime - lastSuperTap_ >= SUPER_RETRY_SECONDS && SuperButtonLit(button)) {
        Schedule(PendingTap::Kind::Super, button.x, button.y);
        return;
    }

    const float inPlan = now - planSince_;
    switch (plan_) {
        case Plan::Waiting:
            if (settled || inPlan > PLAN_TIMEOUT) PlanDive(s);
            break;
        case Plan::Dived: {
            if (s.myVelocity.y / s.unitPixels > RISE_SPEED) roseSinceDive_ = true;
            if (!roseSinceDive_ && inPlan > DIVE_CHECK_SECONDS) {
                plan_ = Plan::Waiting;  // the dive did not happen (frozen, or the egg was not ready)
                planSince_ = now;
                break;
            }
            const float above = (s.me.y - s.foe.y) / s.unitPixels;
            const float apart = std::fabs(s.foe.x - s.me.x) / s.unitPixels;
            const bool nearTop = s.myVelocity.y / s.unitPixels <= KICK_APEX_SPEED;
            if (roseSinceDive_ && above >= KICK_HEIGHT_UNITS && nearTop) PlanKick(s);
            else if (inPlan > LATE_KICK_SECONDS && apart < LATE_KICK_UNITS) PlanKick(s);
            else if ((roseSinceDive_ && settled) || inPlan > PLAN_TIMEOUT) {
                plan_ = Plan::Waiting;
                planSince_ = now;
            }
            break;
        }
        case Plan::Kicked:
            if (bumped || settled || inPlan > PLAN_TIMEOUT) {
                plan_ = Plan::Waiting;
                planSince_ = now;
            }
            break;
    }
}

void AutoPlayer::PlanDive(const Sight& s) {
    float lean;
    if (Chance(skill.misjudgeChance)) {
        ++misjudged;
        lean = Uniform(-1.f, 1.f);
    } else {
        const float dx = s.foe.x - s.me.x;
        const float apart = std::fabs(dx) / s.unitPixels;
        const float toward = dx >= 0 ? 1.f : -1.f;
        float size;
        if (apart > FAR_UNITS) size = Uniform(0.75f, 1.f);
        else if (apart > MIDDLE_UNITS) size = Uniform(0.45f, 0.75f);
        else size = Uniform(0.15f, 0.4f);
        lean = toward * size;
    }
    // The dive leans toward the tapped side: s = 2x − 1.
    Schedule(PendingTap::Kind::Dive, (lean + 1.f) * 0.5f, Uniform(0.3f, 0.7f));
}

void AutoPlayer::PlanKick(const Sight& s) {
    const int w = std::max(1, Input::screenWidth()), h = std::max(1, Input::screenHeight());
    Vector2 target;
    if (Chance(skill.misjudgeChance)) {
        ++misjudged;
        target = {Uniform(0.f, static_cast<float>(w)), Uniform(0.f, static_cast<float>(h))};
    } else {
        // Where the other egg will be when the kick leaves, as far as its
        // motion on the screen tells.
        const float lead = (skill.reactionDelay + KICK_LEAD_SECONDS) * std::max(0.f, Time::timeScale);
        target = {s.foe.x + s.foeVelocity.x * lead, s.foe.y + s.foeVelocity.y * lead - AIM_BELOW_UNITS * s.unitPixels};
        const float miss = skill.aimNoise * static_cast<float>(h);
        target.x += Uniform(-miss, miss);
        target.y += Uniform(-miss, miss);
    }
    target = KeepOnScreen(s.me, target, static_cast<float>(w), static_cast<float>(h));
    Schedule(PendingTap::Kind::Kick, target.x / static_cast<float>(w), target.y / static_cast<float>(h));
}

void AutoPlayer::Schedule(PendingTap::Kind kind, float x, float y) {
    pending_.active = true;
    pending_.kind = kind;
    pending_.x = std::clamp(x, 0.01f, 0.99f);
    pending_.y = std::clamp(y, 0.01f, 0.99f);
    // Nobody reacts in exactly the same time twice.
    pending_.at = Time::unscaledTime + skill.reactionDelay * Uniform(0.8f, 1.2f);
}

void AutoPlayer::LandPendingTap() {
    pending_.active = false;
    input->Tap(pending_.x, pending_.y);
    const float now = Time::time;
    switch (pending_.kind) {
        case PendingTap::Kind::Dive:
            ++divesTapped;
            plan_ = Plan::Dived;
            planSince_ = now;
            roseSinceDive_ = false;
            slowSince_ = -1;
            break;
        case PendingTap::Kind::Kick:
            ++kicksTapped;
            plan_ = Plan::Kicked;
            planSince_ = now;
            slowSince_ = -1;
            break;
        case PendingTap::Kind::Super:
            ++superTaps;
            lastSuperTap_ = Time::unscaledTime;
            break;
    }
}

bool AutoPlayer::SuperButtonLit(Vector2& screenFraction) {
    UiButton* button = superButton_.get();
    if (!button && Time::time >= nextButtonSearch_) {
        // The HUD is part of the arena scene: look for it once in a while,
        // not every frame.
        nextButtonSearch_ = Time::time + 0.5f;
        GameObject* face = GameObject::Find(SUPER_BUTTON_NAME);
        button = face ? face->GetComponent<UiButton>() : nullptr;
        superButton_ = Ref<UiButton>(button);
    }
    if (!button || !button->isEnabled()) return false;
    UiWidget* face = button->gameObject()->GetComponent<UiWidget>();
    if (!face || !face->isVisible()) return false;
    const Vector2 px = UiCanvas::ToScreen(face->Geometry().center);
    const float w = static_cast<float>(std::max(1, Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, Input::screenHeight()));
    screenFraction = {px.x / w, px.y / h};
    return true;
}

}  // namespace kav
