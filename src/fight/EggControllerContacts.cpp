// The contact side of EggController: classifying what the egg touched, head
// blocks and strikes, and the damage a strike deals.

#include <cmath>

#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "platform/engine/Collision.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"

namespace kav {

// Turns the egg's physics contacts into game events. OnCollisionEnter sorts a contact by the tag
// of what was touched, and an egg contact goes on to HandleEggContact. That measures where the
// point lies on both eggs, as an angle from each one's up axis, and ends in nothing, a head block
// or a strike. Strike works out the damage and hands it to the other egg's healthReduce. Damage
// grows with the distance from FlyStartLocation, so that position may be reset only after a
// contact is dealt with.
float EggController::ContactAngle(Vector2 point, Vector2 centre, Vector2 up) {
    const Vector2 toPoint = point - centre;
    const float m = toPoint.Magnitude() * up.Magnitude();
    if (m < 1e-6f) return 0;
    const float c = Mathf::Clamp(Vector2::Dot(toPoint, up) / m, -1.f, 1.f);
    return std::acos(c) * RAD2DEG;
}

// The peak is tested first because an angle beyond both limits must get the peak multiplier. An
// angle exactly on a limit falls to the next zone down.
float EggController::ZoneMultiplier(float angleOtherEgg) {
    if (angleOtherEgg > ANGLE_FOR_EGG_BOTTOMPEAK) return HEALTREDUCE_MULTIPLIER_BOTTOMPEAK;
    if (angleOtherEgg > ANGLE_FOR_EGG_BOTTOM) return HEALTREDUCE_MULTIPLIER_BOTTOM;
    return HEALTREDUCE_MULTIPLIER_SIDE;
}

float EggController::GetHealthReduceAmount(float angleOtherEgg) const {
    const float m = ZoneMultiplier(angleOtherEgg);
    // Straight-line distance from the start of the flight, not the path flown. Up to 2 units count
    // as 1, 6 units as 3, and 14 or more as 7.
    const float d = Vector3::Distance(FlyStartLocation, transform().position());
    return m * Mathf::Clamp(d * 0.5f, 1.f, 7.f) * DamageStatMultiplier;
}

void EggController::OnCollisionEnter(const Collision& collision) {
    if (!GameManager::GameInProgress) {
        // After a round the survivor keeps hopping about (a kinematic egg does not).
        JumpForDive(Random::Range(-1.f, 1.f));
        return;
    }
    if (CurrentFlyState == FlyState::AfterDash || Time::time > FlyStateResetTime) CurrentFlyState = FlyState::WillJump;
    StopFlyEffect();

    if (collision.tag == "Ground") {
        if (GameObject* fx = groundHitEffect.get(); fx && collision.contactCount > 0) {
            const Vector2 p = collision.GetContact(0).point;
            fx->transform.SetPosition({p.x, p.y, EFFECT_DEPTH});
            PlayEffect(groundHitEffect);
        }
        ArriveOnGround();
        return;
    }
    if (collision.tag == "Border" || collision.tag == "SuperPowerEgg") {
        currentEggState = EggState::OnBorderEntered;
        FlyStartLocation = transform().position();
        return;
    }
    if (collision.tag == "Egg") {
        currentEggState = EggState::CrashedWithOtherEgg;
        // Searches upwards because the collider touched may sit on a child of the egg.
        EggController* other = collision.gameObject ? collision.gameObject->GetComponentInParent<EggController>() : nullptr;
        if (other && other != this) HandleEggContact(collision, *other);
        // Must follow HandleEggContact: reset earlier, the distance would be 0 and every strike
        // would get the smallest factor.
        FlyStartLocation = transform().position();
    }
}

void EggController::OnCollisionExit(const Collision& collision) {
    if (collision.tag == "Ground") LeaveGround();
}

void EggController::HandleEggContact(const Collision& collision, EggController& other) {
    if (collision.contactCount == 0) return;
    const Vector2 p = collision.GetContact(0).point;
    const float ownAngle = ContactAngle(p, transform().position().xy(), transform().up());
    if (ownAngle >= ANGLE_FOR_EGG_HEAD) return;  // not this egg's head: it deals nothing
    const float angleOtherEgg = ContactAngle(p, other.transform().position().xy(), other.transform().up());

    // Head against head: neither side is hurt, whatever the speed.
    if (angleOtherEgg < ANGLE_FOR_EGG_HEAD) {
        HeadBlock(p);
        return;
    }
    // Box2D has already slowed the egg by the blow; the strike is judged by
    // the speed it came in with.
    if (velocityBeforeStep_.Magnitude() > minFlySpeedToDamage) Strike(other, p, angleOtherEgg);
}

void EggController::HeadBlock(Vector2 point) {
    // Either egg may get here, so the combo report, bar shake and haptic are tied to the user's
    // egg; the hit effect below plays for both.
    if (isUserEgg) {
        ShakeVersusBarHard();
        ReportHeadBlockToCombo();
        PlayHeadBlockSound();
        HeadBlockUsed = true;
        if (Time::time > LastHeadBlockTime + HEAD_BLOCK_EFFECT_GAP) {
            ShowHeadBlockEffect(point);
            LastHeadBlockTime = Time::time;
        }
        HapticRequest(HapticLevel::Light);
    }
    if (GameObject* fx = eggHitEffect.get()) {
        fx->transform.SetPosition({point.x, point.y, EFFECT_DEPTH});
        PlayEffect(eggHitEffect);
    }
}

void EggController::Strike(EggController& other, Vector2 point, float angleOtherEgg) {
    const float damage = GetHealthReduceAmount(angleOtherEgg);
    healtReduceMessage.amountOfHealthReduce = damage;
    healtReduceMessage.pointOfContact = Vector3(point.x, point.y, transform().position().z);
    DoHapticFeedback(damage);
    other.healthReduce(healtReduceMessage);
    // Read after the blow: an endless opponent that this strike broke is immune by now, so its
    // last hit makes no damage sound.
    if (!other.PowerImmunityOn()) PlayDamageSound();

    if (isUserEgg) {
        ShakeVersusBarForStrike();
        ReportStrikeToCombo();
        GameEventManager::TriggerHitToOpponent(damage);
        if (angleOtherEgg > ANGLE_FOR_EGG_BOTTOMPEAK) {
            GameEventManager::TriggerAssKick();
            AssKickUsed = true;
        }
        // 0 stands for "no hit yet"; the value stored is the time elapsed in the round.
        if (FirstHitGameTime == 0) FirstHitGameTime = ROUND_SECONDS - RoundTimeRemaining();
    } else {
        ShakeVersusBarForStrike();
        ReportStrikeToCombo();
        GameEventManager::TriggerHitToUser(damage);
    }
    if (SnakePowerActive()) other.MakeDizzy(DIZZY_SNAKE_SECONDS);
}

// Limits are exclusive and take the untruncated damage: 5 gives Medium, 3 gives Light, 3.4 gives
// Medium.
EggController::HapticLevel EggController::HapticLevelFor(float damage) {
    if (damage > 5) return HapticLevel::Heavy;
    if (damage > 3) return HapticLevel::Medium;
    return HapticLevel::Light;
}

void EggController::DoHapticFeedback(float damage) {
    HapticRequest(HapticLevelFor(damage));
    Log::Info("Damage is {}", damage);
}

}  // namespace kav
