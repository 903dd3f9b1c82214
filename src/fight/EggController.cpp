/*
 * Carries a tap through to a moving egg. makeJumpForDiveKick picks a dive or a kick from
 * CurrentFlyState, TurnThen tilts the egg with a tween, and only when the tween completes does
 * FinishDiveJump or FinishKick push it along its own up. currentEggState thus changes at the tap
 * and the speed at the end of the turn, and a contact in between can still weaken a dive. SetUp
 * has to run first, since it derives jump speed, damage factor and health from the egg's stats.
 * FixedUpdate limits the speed and records it for the strikes that follow the step.
 */
#include "fight/EggController.h"

#include <cmath>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "fight/EggRotateController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/EggTemplates.h"
#include "fight/GameManager.h"
#include "fight/MultiInputEggController.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace kav {

Rigidbody* EggController::body() const {
    // The lookup below covers calls made before SetUp has filled the cached reference.
    if (Rigidbody* rb = body_.get()) return rb;
    return gameObject() ? gameObject()->GetComponent<Rigidbody>() : nullptr;
}

// ---- set-up -----------------------------------------------------------------

void EggController::Start() { SetUp(); }

void EggController::SetUp() {
    body_ = Ref<Rigidbody>(gameObject()->GetComponent<Rigidbody>());
    audioSource_ = Ref<AudioSource>(gameObject()->GetComponent<AudioSource>());
    if (!rotateController) rotateController = Ref<EggRotateController>(gameObject()->GetComponentInChildren<EggRotateController>(true));
    if (!SuperPowerController) SuperPowerController = Ref<EggSuperPowerState>(gameObject()->GetComponent<EggSuperPowerState>());
    if (!transformEggForMaterial)
        if (GameObject* full = EggFullObject.get())
            transformEggForMaterial = Ref<MeshRenderer>(full->GetComponentInChildren<MeshRenderer>(true));
    if (Scene* scene = gameObject()->scene()) EggTemplates::ConfigureLayers(scene->physics());

    int jump = 0, damage = 0, armor = 0;
    if (SelectedEgg) {
        jump = SelectedEgg->Jump;
        damage = SelectedEgg->Damage;
        armor = SelectedEgg->Armor;
    } else {
        Log::Warn("{} has no egg character; it fights with no stats", gameObject()->name);
    }
    // A Jump stat of 20 gives 20 / 10 + 9 = 11 units per second. Without a character the egg still
    // jumps at 9, but its damage factor is 0.
    JumpStatMultiplier = static_cast<float>(jump) / 10.f + 9.f;
    DamageStatMultiplier = static_cast<float>(damage) / 10.f;
    MaxHealth = MaxHealthFor(armor, SteeredByPerson(), IsEndlessMode(), PlayerLevel());

    if (MeshRenderer* shell = transformEggForMaterial.get()) colorInitial = shell->material().color;
    if (SelectedEgg)
        if (GameObject* fx = firstJumpEffect.get())
            if (auto* tail = fx->GetComponent<ParticleSystem>()) tail->settings.SetStartColor(SelectedEgg->TailEffectColor);

    BindHud();
    SetHealth(MaxHealth);
    Invoke("MakeTornodoEffect", SPIN_START_DELAY, [this] { StartSpin(); });
    SubscribeSuperBar();
}

void EggController::OnDestroy() { UnsubscribeSuperBar(); }

// ---- every frame --------------------------------------------------------------

void EggController::Update() {
    if (EggOnGround) DOTheHaciDontLayDown();
    UpdateHitFlash();
    RefillSuperBar();
}

void EggController::FixedUpdate() {
    // Cap first, then record, so a strike reads the limited speed and not a higher one.
    CapSpeed();
    if (Rigidbody* rb = body()) velocityBeforeStep_ = rb->velocity();
}

void EggController::CapSpeed() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic() || SuperSpeedPossible()) return;
    Vector2 v = rb->velocity();
    const float speed = v.Magnitude();
    // Scaling both components keeps the direction: (24, 32) has speed 40 and becomes (18, 24),
    // speed 30.
    if (speed > MAX_SPEED_LIMIT) rb->SetVelocity(v * (MAX_SPEED_LIMIT / speed));
}

// ---- taps ---------------------------------------------------------------------

void EggController::makeJumpForDiveKick(float s) {
    if (!GameManager::GameInProgress || IsFrozen()) return;
    // With the eagle power each tap is a kick, even in AfterDash, where a tap otherwise matches
    // neither branch and does nothing.
    if (CurrentFlyState == FlyState::WillDash || EaglePowerActive()) {
        JumpForKick();
        FlyStartLocation = transform().position();
        CurrentFlyState = FlyState::AfterDash;
    } else if (CurrentFlyState == FlyState::WillJump) {
        JumpForDive(s);
        FlyStartLocation = transform().position();
        CurrentFlyState = FlyState::WillDash;
        FlyStateResetTime = Time::time + FLY_STATE_WINDOW;
    }
}

void EggController::SetFlyLocation(Vector3 startPos) {
    FlyStartLocation = startPos;
    FlyStateResetTime = Time::time + FLY_STATE_WINDOW;
}

// ---- jumps --------------------------------------------------------------------

void EggController::TurnThen(float targetTilt, std::function<void()> then) {
    // The shorter way round sets the duration: 350 to 10 is 20 degrees, about 0.022 s. The tween
    // ignores the time scale, so slow motion does not stretch the turn.
    const float turn = std::fabs(Mathf::DeltaAngle(transform().rotationZ(), targetTilt));
    Tweens::RotateZ(gameObject(), targetTilt, turn / 180.f * TURN_SECONDS_PER_180)
        .SetEase(Ease::OutQuart)
        .SetIgnoreTimeScale()
        .OnComplete(std::move(then));
}

void EggController::JumpForDive(float s) {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    currentEggState = EggState::OnAirAfterFirstJump;
    StopSpin();
    TurnThen(s * angleForDiveKickLimit, [this] { FinishDiveJump(); });
}

void EggController::FinishDiveJump() {
    Rigidbody* rb = body();
    // Checked again because the body may have become kinematic during the turn.
    if (!rb || rb->isKinematic()) return;
    // The state at the end of the turn decides: an egg that met the other egg
    // while turning jumps off it weakly.
    const EggState stateNow = currentEggState;
    // Clearing the old motion lets the impulse alone set the new speed. Mass cancels out of it:
    // with JumpStatMultiplier 11 the egg leaves at 11 units per second in a full jump and at 4.4
    // in a weak one.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    if (JumpEffectsActive()) PlayEffect(firstJumpEffect);
    const bool fullJump = GameManager::GameInProgress && stateNow != EggState::CrashedWithOtherEgg;
    const float f = fullJump ? jumpMultiplier : REDUCED_JUMP_MULTIPLIER;
    rb->AddForce(transform().up() * (JumpStatMultiplier * rb->mass() * f), ForceMode::Impulse);
    if (GameManager::GameInProgress) PlayRaceSound();
}

void EggController::JumpForKick() {
    StartSpin();
    Rigidbody* rb = body();
    if (IsFrozen() || !rb) return;
    currentEggState = EggState::OnAirAfterSecondJump;
    float tilt = 0;
    // An egg with a MultiInputEggController aims at its own AimPoint, whatever isUserEgg says.
    if (MultiInputEggController* person = MultiInputEggController::Of(this))
        tilt = KickTiltToward(person->AimPoint());
    else
        tilt = isUserEgg ? KickTiltForPlayer() : KickTiltForComputer();
    TurnThen(tilt, [this] { FinishKick(); });
}

void EggController::FinishKick() {
    Rigidbody* rb = body();
    if (!rb || rb->isKinematic()) return;
    PlayEffect(secondJumpEffect);
    StartFlyEffect();
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    // With JumpStatMultiplier 11 the kick leaves at 22 units per second, twice a full dive.
    rb->AddForce(transform().up() * (JumpStatMultiplier * rb->mass() * SecondJumpMultiplier), ForceMode::Impulse);
    PlayJumpSound();
}

float EggController::KickTiltForPlayer() const {
    if (Input::touchCount() == 0) return 180;
    return KickTiltToward(Input::GetTouch(0).position);
}

float EggController::KickTiltToward(Vector2 screenPoint) const {
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Warn("{}: no camera to aim the kick with; kicking straight down", gameObject()->name);
        return 180;
    }
    const Vector2 eggOnScreen = cam->WorldToScreenPoint(transform().position());
    return TiltToward(screenPoint - eggOnScreen, EaglePowerActive());
}

bool EggController::SteeredByPerson() const { return isUserEgg || MultiInputEggController::Of(this); }

float EggController::KickTiltForComputer() const {
    if (LostAIMode()) return Random::Range(90.f, 270.f);
    EggController* target = OtherEgg();
    if (!target) return 180;
    const Vector3 d = target->transform().position() - transform().position();
    // On screen the world's x runs the other way.
    const Vector2 onScreen{-d.x, d.y};
    const float r = Random::Range(-AIM_NOISE_ROOT, AIM_NOISE_ROOT);
    // Cubing favours small errors yet allows wide misses: r = 2.2 gives about 10.6 degrees, r =
    // 4.4 about 85. Half of the rolls stay within 10.6.
    const float noise = r * r * r;
    const float phi = std::atan2(onScreen.y, onScreen.x) * RAD2DEG + noise;
    return Mathf::Clamp(Mathf::Repeat360(90.f - phi), 90.f, 270.f);
}

float EggController::TiltToward(Vector2 screenDirection, bool anyDirection) {
    const float phi = std::atan2(screenDirection.y, screenDirection.x) * RAD2DEG;
    // atan2 counts from screen right, the tilt clockwise from upright. Right gives 90, down 180,
    // left 270. Straight up gives 0 and is clamped to 90, while a little left of up gives about
    // 350 and is clamped to 270.
    const float a = Mathf::Repeat360(90.f - phi);
    return anyDirection ? a : Mathf::Clamp(a, 90.f, 270.f);
}

void EggController::JumpThird() {
    StartSpin();
    Rigidbody* rb = body();
    if (!rb) return;
    FlyStartLocation = transform().position();
    currentEggState = EggState::OnAirAfterSecondJump;
    if (JumpEffectsActive()) PlayEffect(secondJumpEffect);
    StartFlyEffect();
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    // No turn and no jump stat here: the speed is 75 whatever the mass. That is above
    // MAX_SPEED_LIMIT, so CapSpeed cuts it to 30 in the next physics step unless
    // SuperSpeedPossible holds.
    rb->AddForce(transform().up() * (forceSuperPowerJump * rb->mass()), ForceMode::Impulse);
}

// ---- on the ground ------------------------------------------------------------

float EggController::RightingTorque(float tilt) {
    // The torque grows with the lean: tilt 90 gives −150, 270 gives +150, and 180 takes the second
    // branch for +300. An upright egg gets 0.
    const float z = Mathf::Repeat360(tilt);
    float x = 0;
    if (z > 0 && z < 180) x = z / 180.f;          // leaning right: turn back left
    else if (z >= 180) x = (z - 360.f) / 180.f;   // leaning left or upside down: turn back right
    return -TurnPowerGround * x;
}

void EggController::DOTheHaciDontLayDown() {
    if (!GameManager::GameInProgress) return;
    Rigidbody* rb = body();
    if (!rb) return;
    const float torque = RightingTorque(transform().rotationZ());
    if (torque != 0) rb->AddTorque(torque * torqueVector.z, ForceMode::Force);
}

void EggController::LeaveGround() {
    EggOnGround = false;
    FlyStartLocation = transform().position();
    LastGroundTime = Time::time;
}

void EggController::ArriveOnGround() {
    EggOnGround = true;
    currentEggState = EggState::OnGroundEntered;
    // LastGroundTime 0 means the egg has not left the ground yet, so its first landing is not
    // measured from time 0. Leaving at 12 s and landing at 14.5 s counts as 2.5 s.
    if (LastGroundTime != 0) MaxAirTime = std::max(MaxAirTime, Time::time - LastGroundTime);
}

// ---- spin, effects and sounds -------------------------------------------------

void EggController::StartSpin() {
    if (EggRotateController* spin = rotateController.get()) spin->MakeTornodoEffect();
}

void EggController::StopSpin() {
    if (EggRotateController* spin = rotateController.get()) spin->StopTornadoEffect();
}

void EggController::PlayEffect(const Ref<GameObject>& effect) {
    if (GameObject* o = effect.get())
        if (auto* ps = o->GetComponent<ParticleSystem>()) ps->Play(true);
}

void EggController::PlayJumpSound() {
    if (JumpAttackSoundFXList.empty()) return;
    // The index is a public field and the list can change, so it is brought back into range before
    // use.
    if (lastJumpSoundIndex < 0 || lastJumpSoundIndex >= static_cast<int>(JumpAttackSoundFXList.size()))
        lastJumpSoundIndex = 0;
    const std::string& clip = JumpAttackSoundFXList[static_cast<size_t>(lastJumpSoundIndex)];
    if (AudioSource* src = audioSource_.get()) src->PlayOneShot(clip);
    lastJumpSoundIndex = (lastJumpSoundIndex + 1) % static_cast<int>(JumpAttackSoundFXList.size());
}

void EggController::PlayRaceSound() {
    AudioSource* src = audioSource_.get();
    // A race sound gives way to whatever the voice is playing, and the race is asked for a clip
    // only once the voice is free.
    if (!src || src->isPlaying() || !SelectedEgg || !SelectedEgg->Race) return;
    const std::string clip = SelectedEgg->Race->GetAttackSound();
    if (clip.empty()) return;
    src->SetClip(clip);
    src->Play();
}

}  // namespace kav
