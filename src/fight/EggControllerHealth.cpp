// The health side of EggController: taking damage, the hit flash, breaking
// into shell pieces and the coins a broken opponent scatters.

#include <cmath>

#include "core/FightFacts.h"
#include "fight/EggController.h"
#include "fight/EggTemplates.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

// Carries a blow from arrival to its consequences. healthReduce turns away immune eggs, plays the
// effects and computes the new health; SetReducedHealth stores it, arms the hit flash and calls
// Break once 1 point or less is left. Break runs once per egg, throws the shell pieces and then
// either ends the round or, for an endless opponent, schedules its removal. UpdateHitFlash
// advances the colour change by one step per call. The list of shell pieces is shared by all eggs
// and outlives the one that broke.
float EggController::LastHeadBlockTime = 0;
std::vector<Ref<GameObject>> EggController::BrokenEggPieces = [] {
    std::vector<Ref<GameObject>> v;
    v.reserve(110);
    return v;
}();

// Armor 5 gives 20, which the user's egg keeps. An opponent at player level 3 gets 20 * 0.5 + 20 *
// 3 / 14, about 14.3; from level 7 it has the full 20. Endless mode divides by 5 before the level
// reduction, so the same opponent has about 2.9.
float EggController::MaxHealthFor(int armor, bool isUser, bool endless, int playerLevel) {
    float h = static_cast<float>(armor) * 2.f + 10.f;
    if (!isUser) {
        if (endless) h /= 5.f;
        if (playerLevel <= 6) h = h * 0.5f + h * static_cast<float>(playerLevel) / 14.f;
    }
    return h;
}

// Stores the value without clamping, so callers must pass one in range. Listeners are told even
// when nothing changed.
void EggController::SetHealth(float value) {
    _health = value;
    HealthChanged.Raise();
}

void EggController::healthReduce(HealthReductionMessage m) {
    if (PowerImmunityOn()) {
        if (ShieldShowing()) PlayHeadBlockSound();
        return;
    }
    const Vector3 inFront = m.pointOfContact + Vector3(0, 0, 1);  // toward the viewer
    for (const Ref<GameObject>* fx : {&eggHitEffect, &piecesEffect, &bottomKickEffect})
        if (GameObject* o = fx->get()) o->transform.SetPosition(inFront);
    EmitShellParticles(static_cast<int>(std::trunc(m.amountOfHealthReduce)));
    // Size runs from 0.3 to 0.6 and peaks once a blow is worth a quarter of MaxHealth. With
    // MaxHealth 20, a blow of 2 gives 0.4 * 0.3 + 0.3 = 0.42.
    SetBottomKickSize(Mathf::Clamp(m.amountOfHealthReduce * 4.f / MaxHealth, 0.f, 1.f) * 0.3f + 0.3f);
    PlayEffect(bottomKickEffect);
    PlayEffect(eggHitEffect);

    // Only whole points come off: a blow below 1 takes no health.
    float next = Mathf::Clamp(_health - std::trunc(m.amountOfHealthReduce), 0.f, MaxHealth);
    // Applied after the clamp so that the tutorial's minimum has the last word.
    if (FightFacts::TutorialInAction) next = std::max(next, TUTORIAL_MIN_HEALTH);
    SetReducedHealth(next);
}

void EggController::SetReducedHealth(float reducedHealth) {
    if (PowerImmunityOn()) return;
    const float before = _health;
    // Compares the health really lost, so it must run before SetHealth. Exactly a third does not
    // daze: with MaxHealth 21, losing 7 does nothing and losing 8 does.
    if (before - reducedHealth > MaxHealth / 3.f) MakeDizzy(DIZZY_HEAVY_BLOW_SECONDS);
    SetHealth(reducedHealth);
    // Restarts the flash even if an earlier one was already fading back.
    shouldChangeColorAsHit = true;
    shouldChangeColorToDefault = false;
    if (AnyPowerActive()) {
        GotHitBySuper = true;
        ReportHitWhilePower(before - reducedHealth);
    }
    // The last point does not keep an egg alive: it breaks at 1, and Break then sets the health to
    // 0. The bar is updated afterwards so that it shows the final value.
    if (_health <= 1) Break();
    ShowHealthOnHud(0.3f);
}

void EggController::Break() {
    if (broken_) return;
    // Set before anything else, so a HealthChanged listener that leads back here cannot break the
    // egg twice.
    broken_ = true;
    StopFlyEffect();
    if (GameObject* soul = soulEscapeEffect.get()) {
        soul->transform.SetPosition(transform().position());
        PlayEffect(soulEscapeEffect);
    }
    PlayCrackDownSound();
    SetHealth(0);
    if (Rigidbody* rb = body()) rb->SetKinematic(true);

    ThrowShellPieces();
    ShowCrackMark();
    EmitShellParticles(BREAK_PIECE_PARTICLES);

    // The user's egg ends the round in every mode; only an endless opponent is replaced by the
    // delayed removal.
    const bool endlessOpponent = !isUserEgg && IsEndlessMode();
    if (!endlessOpponent) {
        StartSlowMotion();
        AskMatchToEndRound();
        // A two-player match pays no gold: no coins to pick up.
        if (!isUserEgg && !IsTwoPlayerMatch()) ScatterCoins();
    } else {
        TellMatchEndlessOpponentCracked();
        Invoke("DestroyThisForEndless", ENDLESS_REMOVE_DELAY, [this] { DestroyThisForEndless(); });
        // Keeps further blows off the broken egg until the delayed removal. Without a power
        // controller this call does nothing, and PowerImmunityOn answers from broken_ instead.
        SetPowerImmunity(true);
    }
}

void EggController::ThrowShellPieces() {
    if (GameObject* full = EggFullObject.get()) full->SetActive(false);
    GameObject* broken = EggBrokenObject.get();
    if (!broken) return;
    const float tilt = EggFullObject ? EggFullObject->transform.rotationZ() : transform().rotationZ();
    broken->transform.SetParent(nullptr, true);  // stays in the arena when the egg goes
    broken->transform.SetRotationZ(tilt);
    broken->SetActive(true);
    // The pieces fly through the eggs whatever layer the egg's colliders were
    // moved to while it lived (the snake power moves them all).
    for (Collider* c : broken->GetComponentsInChildren<Collider>()) c->SetLayer(EggTemplates::SHELL_PIECE_LAYER);
    const Vector3 centre = transform().position();
    for (Rigidbody* piece : broken->GetComponentsInChildren<Rigidbody>()) {
        piece->AddExplosionForce(BREAK_EXPLOSION_FORCE, centre, BREAK_EXPLOSION_RADIUS, 0);
        BrokenEggPieces.push_back(Ref<GameObject>(piece->gameObject()));
    }
    TrimBrokenPieces();
}

// New pieces are added at the back, so the oldest go first: with a limit of 100 and 112 pieces,
// the first 12 are destroyed. The early return also keeps the unsigned subtraction from wrapping
// around.
void EggController::TrimBrokenPieces() {
    auto& pieces = BrokenEggPieces;
    if (static_cast<int>(pieces.size()) <= MaxNumberOfEggSchells) return;
    const size_t excess = pieces.size() - static_cast<size_t>(MaxNumberOfEggSchells);
    for (size_t i = 0; i < excess; ++i)
        if (GameObject* o = pieces[i].get()) GameObject::Destroy(o);
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<long>(excess));
}

void EggController::ScatterCoins() {
    const Vector3 at = transform().position();
    const Template& coin = EggTemplates::Coin();
    Pool::CreatePool(coin);
    // Spawns up to 2 * COIN_SPREAD coins, the upper end excluded. For x = 3 the screen direction
    // is (3, 7) normalized, about (0.39, 0.92), and the world direction (-0.39, 0.92).
    for (int x = -COIN_SPREAD; x < COIN_SPREAD; ++x) {
        GameObject* c = Pool::Spawn(coin, at);
        if (!c) continue;
        Rigidbody* rb = c->GetComponent<Rigidbody>();
        if (!rb) continue;
        rb->SetVelocity({0, 0});  // a coin back from its pool may still carry its last fall
        rb->SetAngularVelocity(0);
        const float fx = static_cast<float>(x);
        // Screen-plane direction (x, 10 − |x|): a fountain from left to right
        // as the player sees it, so world x runs the other way.
        const Vector2 onScreen = Vector2(fx, 10.f - std::fabs(fx)).Normalized();
        const Vector2 world{-onScreen.x, onScreen.y};
        rb->AddForce(world * (COIN_FORCE * Random::Range(0.5f, 1.5f)), ForceMode::Force);
    }
}

void EggController::DestroyThisForEndless() { GameObject::Destroy(gameObject()); }

// ---- the hit flash ------------------------------------------------------------

namespace {
float Grey(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
}  // namespace

void EggController::UpdateHitFlash() {
    MeshRenderer* shell = transformEggForMaterial.get();
    if (!shell) return;
    // A reference, so the assignments below change the material itself.
    Color& c = shell->material().color;
    if (shouldChangeColorAsHit) {
        c = Color::Lerp(c, colorOnHit, smoothnessForColorChangeHit);
        if (std::fabs(Grey(c) - Grey(colorOnHit)) < 0.03f) {
            shouldChangeColorAsHit = false;
            shouldChangeColorToDefault = true;
        }
    } else if (shouldChangeColorToDefault) {
        c = Color::Lerp(c, colorInitial, smoothnessForColorChangeHit);
        if (std::fabs(Grey(c) - Grey(colorInitial)) < 0.03f) shouldChangeColorToDefault = false;
    }
}

// ---- sounds -------------------------------------------------------------------

void EggController::PlayDamageSound() {
    // Damage and head block sounds share this gate: either one silences both for
    // SOUND_GATE_SECONDS.
    if (Time::time <= HeadBlockPlayNextTime || DamageSoundFXList.empty()) return;
    if (lastDamageSoundIndex < 0 || lastDamageSoundIndex >= static_cast<int>(DamageSoundFXList.size()))
        lastDamageSoundIndex = 0;
    if (AudioSource* src = audioSource_.get()) src->PlayOneShot(DamageSoundFXList[static_cast<size_t>(lastDamageSoundIndex)]);
    // Steps through the list in order and wraps, so with two or more entries consecutive hits use
    // different ones.
    lastDamageSoundIndex = (lastDamageSoundIndex + 1) % static_cast<int>(DamageSoundFXList.size());
    HeadBlockPlayNextTime = Time::time + SOUND_GATE_SECONDS;
}

void EggController::PlayHeadBlockSound() {
    if (Time::time <= HeadBlockPlayNextTime) return;
    if (AudioSource* src = audioSource_.get(); src && !HeadBlockSoundFX.empty()) src->PlayOneShot(HeadBlockSoundFX);
    HeadBlockPlayNextTime = Time::time + SOUND_GATE_SECONDS;
}

// Ignores the shared gate, so the crack is heard even right after a hit sound.
void EggController::PlayCrackDownSound() {
    if (AudioSource* src = audioSource_.get(); src && !CrackDownEggFx.empty()) src->PlayOneShot(CrackDownEggFx);
}

}  // namespace kav
