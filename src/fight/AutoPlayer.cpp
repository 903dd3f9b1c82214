#include "fight/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "fight/GameManager.h"
#include "fight/MultiInputEggController.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiWidget.h"

namespace kav {

namespace {

// Closer than this (units, across the screen) the egg hops straight up under
// an egg that flies above it: a head from below strikes a bottom.
constexpr float UNDER_UNITS = 2.5f;
// A dive aims to reach its top this far short of the other egg, so that the
// kick comes down onto it from the side.
constexpr float APPROACH_UNITS = 1.5f;
// Kick when this high above the other egg and near the top of the dive
// (rising slower than KICK_APEX_SPEED), or right above it, or when falling
// back toward the floor with the other egg within reach.
constexpr float KICK_HEIGHT_UNITS = 0.8f;
constexpr float KICK_APEX_SPEED = 4.f;
constexpr float ABOVE_UNITS = 2.5f;
constexpr float FALLING_SPEED = -3.f;
constexpr float REACH_UNITS = 9.f;
// A dive tap that has not lifted the egg by then did not happen.
constexpr float DIVE_CHECK_SECONDS = 0.5f;
constexpr float RISE_SPEED = 1.f;
// Aim a little below the other egg's centre: a blow low on the shell is worth more.
constexpr float AIM_BELOW_UNITS = 0.35f;
// Real seconds a kick's turn (up to 0.2 s) and the tap's frame add before the egg flies.
constexpr float KICK_LEAD_SECONDS = 0.12f;
// Another egg faster than this (units per second), closer than this and
// heading within about 35 degrees of this one is a kick on its way.
constexpr float INCOMING_SPEED = 15.f;
constexpr float INCOMING_UNITS = 7.f;
constexpr float INCOMING_COSINE = 0.82f;
// A lit super button waits for the egg to settle, but no longer than this.
constexpr float SUPER_PATIENCE = 2.f;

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
        PressAfterMatchButton();
        return;
    }
    afterMatchNext_ = 0;
    afterMatchTapAt_ = Time::unscaledTime + AFTER_MATCH_RETRY_SECONDS;
    Think(sight);
}

void AutoPlayer::PressAfterMatchButton() {
    if (afterMatchButtons.empty() || Time::unscaledTime < afterMatchTapAt_) return;
    afterMatchTapAt_ = Time::unscaledTime + AFTER_MATCH_RETRY_SECONDS;
    const std::size_t count = afterMatchButtons.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = (afterMatchNext_ + k) % count;
        if (UiLookup::Find(afterMatchButtons[i]).status != UiLookup::Status::Found) continue;
        input->TapNamed(afterMatchButtons[i]);
        afterMatchNext_ = i + 1;
        return;
    }
}

AutoPlayer::Sight AutoPlayer::Look() {
    Sight s;
    GameManager* fight = Singleton<GameManager>::TryInstance();
    Camera* camera = Camera::main();
    if (!fight || !camera || !GameManager::GameInProgress) return s;
    const bool second = twoPlayerSide == 1;
    GameObject* me = (second ? fight->EggObjectOpponent : fight->EggObjectUser).get();
    GameObject* foe = (second ? fight->EggObjectUser : fight->EggObjectOpponent).get();
    if (!me || !foe) return s;
    if (me != myEgg_.get() || foe != foeEgg_.get()) {
        ForgetFight();
        myEgg_ = Ref<GameObject>(me);
        foeEgg_ = Ref<GameObject>(foe);
    }
    const Vector3 mine = me->transform.position(), theirs = foe->transform.position();
    s.me = {mine.x, mine.y};
    s.foe = {theirs.x, theirs.y};
    const int w = Input::screenWidth(), h = Input::screenHeight();
    const Vector2 at = camera->WorldToScreenPoint(mine, w, h);
    const Vector2 right = camera->WorldToScreenPoint({mine.x + 1.f, mine.y, mine.z}, w, h);
    s.unitPixels = std::max(1.f, Length({right.x - at.x, right.y - at.y}));
    s.screenRight = right.x > at.x ? 1.f : -1.f;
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

Vector2 AutoPlayer::ToScreenFraction(Vector2 world) const {
    Camera* camera = Camera::main();
    const float w = static_cast<float>(std::max(1, Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, Input::screenHeight()));
    if (!camera) return {0.5f, 0.5f};
    const Vector2 px = camera->WorldToScreenPoint({world.x, world.y, 0}, Input::screenWidth(), Input::screenHeight());
    return {px.x / w, px.y / h};
}

void AutoPlayer::ForgetFight() {
    plan_ = Plan::Waiting;
    planSince_ = Time::time;
    slowSince_ = -1;
    roseSinceDive_ = false;
    superWaiting_ = false;
    powerUntil_ = -1;
    pending_.active = false;
    lastLookTime_ = -1;
    lastMyVelocity_ = {};
    superButton_ = {};
    nextButtonSearch_ = 0;
    floorY_ = 1e9f;
    measureTakeOff_ = false;
}

void AutoPlayer::Learn(const Sight& s) {
    const float speed = Length(s.myVelocity);
    // The floor is where the egg comes to rest lowest.
    if (speed < SETTLE_SPEED) floorY_ = std::min(floorY_, s.me.y);
    // A dive's speed shows in the frames right after the egg leaves the floor.
    if (measureTakeOff_ && s.myVelocity.y > RISE_SPEED) {
        // One look can catch a push as well as the jump: trust it a little.
        if (speed > 6.f && speed < 35.f) jumpSpeed_ += (speed - jumpSpeed_) * 0.3f;
        measureTakeOff_ = false;
    }
    // The fall, from the change of the rise speed between two looks in free flight.
    const float dt = Time::time - lastLookTime_;
    if (lastLookTime_ >= 0 && dt > 0 && plan_ == Plan::Dived && roseSinceDive_ && s.me.y > floorY_ + 1.f) {
        const float fall = -(s.myVelocity.y - lastMyVelocity_.y) / dt;
        if (fall > 5.f && fall < 80.f) gravity_ += (fall - gravity_) * 0.1f;
    }
}

void AutoPlayer::Think(const Sight& s) {
    const float now = Time::time;
    const float speed = Length(s.myVelocity);
    const float change = Length({s.myVelocity.x - lastMyVelocity_.x, s.myVelocity.y - lastMyVelocity_.y});
    // The first look has no speed yet; a bump needs two.
    const bool bumped = lastLookTime_ >= 0 && change > BUMP_SPEED_CHANGE;
    Learn(s);
    lastMe_ = s.me;
    lastFoe_ = s.foe;
    lastMyVelocity_ = s.myVelocity;
    lastLookTime_ = now;

    if (speed < SETTLE_SPEED) {
        if (slowSince_ < 0) slowSince_ = now;
    } else {
        slowSince_ = -1;
    }
    const bool onFloor = s.me.y <= floorY_ + FLOOR_MARGIN;
    const float still = slowSince_ >= 0 ? now - slowSince_ : 0;
    // Back on the floor is enough to jump again (a dive starts from rest
    // whatever the egg was doing); off the floor the egg must have come to rest.
    const bool landed = onFloor && s.myVelocity.y <= RISE_SPEED && (plan_ != Plan::Dived || roseSinceDive_);
    const bool settled = landed || (slowSince_ >= 0 && still >= REST_SECONDS);

    if (pending_.active) {
        if (Time::unscaledTime + 1e-6 >= pending_.at) LandPendingTap();
        return;
    }

    Vector2 button;
    if (Time::unscaledTime - lastSuperTap_ >= SUPER_RETRY_SECONDS && SuperButtonLit(button)) {
        if (!superWaiting_) {
            superWaiting_ = true;
            superLitSince_ = now;
        }
        // The power is best fired from the floor, between two moves.
        if ((plan_ == Plan::Waiting && settled) || now - superLitSince_ > SUPER_PATIENCE) {
            Schedule(PendingTap::Kind::Super, button.x, button.y);
            return;
        }
    } else {
        superWaiting_ = false;
    }

    if (powerUntil_ >= 0 && now >= powerUntil_) {
        powerUntil_ = -1;  // back to the ordinary game, from scratch
        plan_ = Plan::Waiting;
        planSince_ = now;
    }
    if (now < powerUntil_) {
        // While the power runs the finger goes where the other egg is: the
        // snake strikes there, the parrot fires, the duck sends its ducks, the
        // eagle kicks at it; the other powers take no taps or make them dives.
        if (Time::unscaledTime >= nextPowerTap_) {
            const Vector2 at = ToScreenFraction(s.foe);
            const float miss = skill.aimNoise;
            Schedule(PendingTap::Kind::Power, at.x + Uniform(-miss, miss), at.y + Uniform(-miss, miss));
        }
        return;
    }

    const float inPlan = now - planSince_;
    const float above = s.me.y - s.foe.y;
    const float apart = std::fabs(s.foe.x - s.me.x);
    // The other egg flying fast at this one: meet it rather than wait for it.
    const Vector2 toMe{s.me.x - s.foe.x, s.me.y - s.foe.y};
    const float gap = Length(toMe);
    const float foeSpeed = Length(s.foeVelocity);
    const bool incoming = foeSpeed > INCOMING_SPEED && gap < INCOMING_UNITS && gap > 0 &&
                          (s.foeVelocity.x * toMe.x + s.foeVelocity.y * toMe.y) / (foeSpeed * gap) > INCOMING_COSINE;
    switch (plan_) {
        case Plan::Waiting:
            if (settled || inPlan > PLAN_TIMEOUT || (incoming && onFloor && !Chance(skill.misjudgeChance))) PlanDive(s);
            break;
        case Plan::Dived:
            if (s.myVelocity.y > RISE_SPEED) roseSinceDive_ = true;
            if (!roseSinceDive_ && inPlan > DIVE_CHECK_SECONDS) {
                plan_ = Plan::Waiting;  // the dive did not happen (frozen, or the egg was not ready)
                planSince_ = now;
                break;
            }
            if (roseSinceDive_ && !onFloor) {
                const bool nearTop = s.myVelocity.y <= KICK_APEX_SPEED;
                if (incoming || (above >= KICK_HEIGHT_UNITS && nearTop) || (apart <= ABOVE_UNITS && above > 0.3f) ||
                    (s.myVelocity.y < FALLING_SPEED && Length({s.foe.x - s.me.x, above}) < REACH_UNITS)) {
                    PlanKick(s);
                    break;
                }
            }
            if ((roseSinceDive_ && settled) || inPlan > PLAN_TIMEOUT) {
                plan_ = Plan::Waiting;
                planSince_ = now;
            }
            break;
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
        // Across the screen, positive to the screen's right.
        const float across = (s.foe.x - s.me.x) * s.screenRight;
        const float distance = std::fabs(across);
        const float toward = across >= 0 ? 1.f : -1.f;
        if (distance < UNDER_UNITS && s.foe.y - s.me.y > 1.f) {
            lean = Uniform(-0.1f, 0.1f);  // straight up into the egg above
        } else {
            // A dive at tilt θ tops out (v²/g)·sinθ·cosθ across: lean so that
            // the top comes a little short of the other egg (45° at most).
            const float reach = jumpSpeed_ * jumpSpeed_ / std::max(1.f, gravity_);
            const float wanted = std::max(0.f, distance - APPROACH_UNITS);
            const float sine = std::min(1.f, 2.f * wanted / std::max(0.1f, reach));
            const float theta = 0.5f * std::asin(sine) * RAD2DEG;
            lean = toward * std::clamp(theta / 45.f + Uniform(-0.1f, 0.1f), 0.f, 1.f);
        }
    }
    // The dive leans toward the tapped side: s = 2x − 1.
    measureTakeOff_ = true;
    Schedule(PendingTap::Kind::Dive, (lean + 1.f) * 0.5f, Uniform(0.3f, 0.7f));
}

void AutoPlayer::PlanKick(const Sight& s) {
    const float w = static_cast<float>(std::max(1, Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, Input::screenHeight()));
    Vector2 target;
    if (Chance(skill.misjudgeChance)) {
        ++misjudged;
        target = {Uniform(0.f, w), Uniform(0.f, h)};
    } else {
        // Where the other egg will be when the kick leaves, as far as its
        // motion tells, a little low on its shell, and a little high for the
        // fall of the kick on its way there.
        const float lead = (skill.reactionDelay + KICK_LEAD_SECONDS) * std::max(0.f, Time::timeScale);
        const Vector2 mine{s.me.x + s.myVelocity.x * lead, s.me.y + s.myVelocity.y * lead - 0.5f * gravity_ * lead * lead};
        Vector2 aim{s.foe.x + s.foeVelocity.x * lead, s.foe.y + s.foeVelocity.y * lead};
        // The kick takes a moment to get there, and the other egg goes on meanwhile.
        const float flight = Length({aim.x - mine.x, aim.y - mine.y}) / std::max(1.f, 2.f * jumpSpeed_);
        aim.x += s.foeVelocity.x * flight;
        aim.y += s.foeVelocity.y * flight - AIM_BELOW_UNITS + 0.5f * gravity_ * flight * flight;
        // The kick points the head from the egg to the finger: what counts is
        // the direction, so the finger goes far along it (to the screen's
        // edge), where the egg's own drift until the kick matters least.
        const Vector2 from = ToScreenFraction(s.me);
        const Vector2 direction{(aim.x - mine.x) * s.screenRight, aim.y - mine.y};
        // A miss of aimNoise of the screen height at half a screen away.
        const float miss = skill.aimNoise * 2.f;
        const float angle = std::atan2(direction.y, direction.x) + Uniform(-miss, miss);
        const float far = w + h;
        target = {from.x * w + std::cos(angle) * far, from.y * h + std::sin(angle) * far};
    }
    const Vector2 from = ToScreenFraction(s.me);
    target = KeepOnScreen({from.x * w, from.y * h}, target, w, h);
    Schedule(PendingTap::Kind::Kick, target.x / w, target.y / h);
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
    if (twoPlayerSide >= 0 && pending_.kind != PendingTap::Kind::Super) {
        // The player's half stands for the whole screen.
        const bool left = MultiInputEggController::OwnsLeftHalf(twoPlayerSide);
        input->Tap((left ? 0.f : 0.5f) + pending_.x * 0.5f, pending_.y);
    } else {
        input->Tap(pending_.x, pending_.y);
    }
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
            superWaiting_ = false;
            powerUntil_ = now + POWER_PLAY_SECONDS;
            nextPowerTap_ = Time::unscaledTime;
            break;
        case PendingTap::Kind::Power:
            ++powerTaps;
            nextPowerTap_ = Time::unscaledTime + skill.reactionDelay * Uniform(0.5f, 1.f);
            break;
    }
}

bool AutoPlayer::SuperButtonLit(Vector2& screenFraction) {
    UiButton* button = superButton_.get();
    if (!button && Time::time >= nextButtonSearch_) {
        // The HUD is part of the arena scene: look for it once in a while,
        // not every frame.
        nextButtonSearch_ = Time::time + 0.5f;
        GameObject* face = GameObject::Find(twoPlayerSide == 1 ? SECOND_SUPER_BUTTON_NAME : SUPER_BUTTON_NAME);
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
