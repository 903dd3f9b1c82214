/*
 * Runs one pirate ship from its arrival to its removal. Init places the ship, starts the fade and
 * the timers, and sends the parrot to the first cannon; after that, taps in Update or the
 * computer's timers call Shoot. The three CannonShot flags are the only record of progress: the
 * next cannon, the shot count and the end of the ship are all worked out from them. The facing set
 * during placement mirrors the offsets and the bombs' velocity, so placement has to come before
 * anything is aimed or moved. Both the third shot and the time limit end in SailAway, which acts
 * once.
 */
#include "powers/PriteShipHandler.h"

#include "fight/MultiInputEggController.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffects.h"
#include "powers/ParrotBombHandler.h"
#include "powers/PirateCanonHandler.h"

namespace kav {

// Keeps each renderer's own colour before any fading, as SetTransparency always scales from these
// and not from the current colour.
void PriteShipHandler::Awake() {
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        renderers_.push_back({r, r->material().color});
}

// Without a parrot or a second object tagged "Egg" the ship stays where it was spawned, facing as
// built.
void PriteShipHandler::PlaceBeforeTheOpponent() {
    Rigidbody* parrot = AllMighty.get();
    if (!parrot) return;
    const float parrotX = parrot->transform().position().x;
    GameObject* opponent = nullptr;
    for (GameObject* egg : GameObject::FindAllWithTag("Egg"))
        if (egg != parrot->gameObject()) {
            opponent = egg;
            break;
        }
    if (!opponent) return;
    const float opponentX = opponent->transform.position().x;

    // +1: the ship stands at higher x and fires toward −x, as built.
    float side = parrotX >= opponentX ? 1.f : -1.f;
    // With distance 11 and limit 16, an opponent at x 7 and a parrot at 9 give 18, which is too
    // far out, so the ship goes to the other side at -4.
    auto fits = [&](float s) { return std::fabs(opponentX + s * OpponentDistance) <= MaxShipX; };
    if (!fits(side) && fits(-side)) side = -side;
    float x = opponentX + side * OpponentDistance;
    if (!fits(side)) {
        // No room on either side: the edge with more room, as close as it goes.
        side = opponentX <= 0 ? 1.f : -1.f;
        // For example, with a distance of 20 and the opponent at 3, both 23 and -17 are out of
        // range; the ship then stands at -16.
        x = side * MaxShipX;
    }
    Vector3 p = transform().position();
    transform().SetPosition({x, p.y, p.z});
    if (side < 0) {
        facing_ = -1;
        // Taking the absolute value first makes the x scale negative whatever its sign was, so a
        // second pass cannot turn the ship back.
        Vector3 scale = transform().localScale();
        transform().SetLocalScale({-std::fabs(scale.x), scale.y, scale.z});
    }
}

void PriteShipHandler::Init(Rigidbody* mighty, float duration, bool isAI) {
    AllMighty = mighty;
    OpponentMode = isAI;
    // Needs AllMighty set, and must precede MoveCaptianToACannon, which reads the cannons' world
    // positions and the facing.
    PlaceBeforeTheOpponent();
    Invoke("SailAway", duration, [this] { SailAway(); });
    MoveCaptianToACannon();
    if (OpponentMode) DoAIShooting(duration);
    ShootStartTime = Time::time + StartDelayTime;
    FadeStartTime = Time::time;
    isFadeIn = true;
    // Hides the ship at once instead of showing it opaque until the first Update.
    SetTransparency(0);
    if (!ArriveSound.empty()) Audio::PlayOneShot(Audio::Clip(ArriveSound));
}

// A null result has two meanings, told apart by the flag: if it was set, that cannon's reference
// is missing; if it was left alone, all three have fired.
PirateCanonHandler* PriteShipHandler::NextCannon(bool** shotFlag) {
    struct Slot {
        PirateCanonHandler* cannon;
        bool* shot;
    };
    for (Slot s : {Slot{Cannon3.get(), &CannonShot3}, Slot{Cannon2.get(), &CannonShot2}, Slot{Cannon1.get(), &CannonShot1}}) {
        if (*s.shot) continue;
        if (shotFlag) *shotFlag = s.shot;
        return s.cannon;
    }
    return nullptr;
}

int PriteShipHandler::ShotsFired() const {
    return static_cast<int>(CannonShot1) + static_cast<int>(CannonShot2) + static_cast<int>(CannonShot3);
}

void PriteShipHandler::Shoot() {
    bool* shot = nullptr;
    PirateCanonHandler* cannon = NextCannon(&shot);
    // With every cannon fired there is nothing left to shoot; sailing away
    // again would restart the fade and put off the ship's end.
    if (!shot) return;
    *shot = true;
    // The flag is already set, so a missing cannon still uses up its shot and the ship can reach
    // its third.
    if (cannon) ShootCannon(*cannon);
    else Log::Warn("PriteShipHandler: a cannon of the ship is missing");
    if (ShotsFired() == 3) SailAway();
    else MoveCaptianToACannon();
}

void PriteShipHandler::ShootCannon(PirateCanonHandler& canonHandle) {
    if (AudioSource* s = ShootSoundFX.get()) s->Play();
    Vector3 at = canonHandle.transform().position();
    Rigidbody* parrot = AllMighty.get();
    // The bomb takes the parrot's depth rather than the cannon's, falling back to the cannon's
    // when the parrot is gone.
    float z = parrot ? parrot->transform().position().z : at.z;
    if (auto tmpl = Resources::Load<Template>(ParrotBombPref)) {
        Pool::CreatePool(*tmpl);
        if (GameObject* bomb = Pool::Spawn(*tmpl, {at.x, at.y, z}))
            if (auto* handler = bomb->GetComponent<ParrotBombHandler>()) {
                handler->Init(parrot);
                // Has to follow the bomb's Init, so that the velocity being reversed is the one
                // the bomb starts with.
                if (facing_ < 0)
                    if (auto* rb = bomb->GetComponent<Rigidbody>()) rb->SetVelocity({-rb->velocity().x, rb->velocity().y});
            }
    }
    if (!ShootEffectPref.empty()) ParticleEffects::Spawn(ShootEffectPref, {at.x + MUZZLE_OFFSET_X * facing_, at.y, z});
    if (GameObject* barrel = canonHandle.Canon.get()) {
        Vector3 p = barrel->transform.localPosition();
        // This is a local x, so it needs no facing: the ship's negative scale mirrors it.
        Tweens::MoveLocal(barrel, {BARREL_RECOIL_X, p.y, p.z}, BARREL_RECOIL_TIME);
    }
    if (GameObject* open = canonHandle.HatchOpen.get()) open->SetActive(false);
    if (GameObject* closed = canonHandle.HatchClose.get()) closed->SetActive(true);
}

void PriteShipHandler::MoveCaptianToACannon() {
    PirateCanonHandler* cannon = NextCannon(nullptr);
    Rigidbody* parrot = AllMighty.get();
    if (!cannon || !parrot) return;
    Vector3 c = cannon->transform().position();
    Vector3 from = parrot->transform().position();
    Vector3 to{c.x + CAPTAIN_OFFSET_X * facing_, c.y + CAPTAIN_OFFSET_Y, from.z};
    // The floor of 0.01 keeps a speed of zero from dividing by zero. At speed 8, a hop of 6 units
    // takes 0.75 seconds, while one of 20 would take 2.5 and is cut to 1.5.
    float speed = std::max(AllMightyFlightSpeed, 0.01f);
    float time = std::min(Vector3::Distance(from, to) / speed, CAPTAIN_MAX_HOP);
    Tweens::Move(parrot->gameObject(), to, time);
}

void PriteShipHandler::DoAIShooting(float duration) {
    float t = StartDelayTime;
    for (int i = 0; i < 3; ++i) {
        // The gaps add up, and the largest possible sum ends exactly at the time limit: for 12
        // seconds each gap is 0.5 to 3.5, so the third shot comes at 1.5 + 10.5 = 12 at the
        // latest. A duration of at least 3 keeps the range's upper end from falling below 0.5.
        t += Random::Range(0.5f, (duration - StartDelayTime) / 3);
        Invoke("Shoot", t, [this] { Shoot(); });
    }
}

void PriteShipHandler::SailAway() {
    if (sailedAway_) return;
    sailedAway_ = true;
    // After a third shot the time limit's timer is still pending; it is not needed any more.
    CancelInvoke("SailAway");
    Invoke("DestroyMe", 1, [this] { DestroyMe(); });
    PowerFinished.Raise();
    FadeStartTime = Time::time;
    isFadeIn = false;
}

void PriteShipHandler::DestroyMe() { GameObject::Destroy(gameObject()); }

void PriteShipHandler::SetTransparency(float alpha) {
    alpha_ = alpha;
    for (Tinted& t : renderers_)
        if (MeshRenderer* r = t.renderer.get()) r->material().color = t.base.WithAlpha(t.base.a * alpha);
}

void PriteShipHandler::Update() {
    if (!OpponentMode && Time::time > ShootStartTime) {
        if (MultiInputEggController* owner = ownerInput.get()) {
            // With an owner set, only that player's input counts. Otherwise each finger that lands
            // in a frame fires its own cannon, so two at once fire two.
            if (owner->ActedThisFrame()) Shoot();
        } else {
            for (const Touch& touch : Input::touches())
                if (touch.phase == TouchPhase::Began) Shoot();
        }
    }
    float elapsed = Time::time - FadeStartTime;
    // The extra frame in the test lets the fade finish: an elapsed time of 1.01 clamps to fully
    // opaque or fully hidden. Elapsed seconds serve directly as alpha because FadeDuration is 1.
    if (elapsed >= 0 && elapsed <= FadeDuration + Time::deltaTime)
        SetTransparency(Mathf::Clamp01(isFadeIn ? elapsed : 1 - elapsed));
}

}  // namespace kav
