// The snake's strikes from under the floor: the egg turns over, sinks below
// the arena floor and, for five seconds, shoots up wherever the player
// touches (or, for the computer, near the player's egg), then comes back up.
// Under the floor the shell sits on its own collision layer, which meets
// the other egg but not the floor, so a strike rises through the floor.

#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "powers/EggSuperPowerController.h"
#include "powers/SnakePowerImage.h"
#include "powers/SnakeStrikeHint.h"

namespace kav {

namespace {
constexpr float SNAKE_UNDER_FLOOR_Y = -10.5f;
constexpr float SNAKE_STRIKE_LANDED_Y = -11.0f;
constexpr float SNAKE_RETURN_Y = -6.0f;
constexpr float SNAKE_RETURN_X_LIMIT = 19.0f;
constexpr float TURN_OVER_TIME = 0.5f;
constexpr float SINK_TIME = 0.5f;
constexpr float STRIKING_TIME = 5.0f;
constexpr float RETURN_TIME = 0.5f;
constexpr float AI_STRIKE_CHANCE = 0.1f;
}  // namespace

Routine EggSuperPowerController::PlaySnakePower() {
    Rigidbody* body = rigidbody.get();
    if (body) {
        SnakeStartMass = body->mass();
        body->SetMass(SnakeHitMass);
    }
    PowerImmunityOn = true;
    PowerActive = true;
    FrozenFromPower = true;
    if (body) body->SetKinematic(true);
    SnakePowerIsEnding = false;
    Pool::CreatePool(SnakePowerImagePref);
    SetEggLayer(SNAKE_UNDERGROUND_LAYER);
    Tweens::RotateZ(gameObject(), 180, TURN_OVER_TIME);

    co_await Wait(TURN_OVER_TIME);
    const Vector3 p = transform().position();
    Tweens::Move(gameObject(), {p.x, SNAKE_UNDER_FLOOR_Y, p.z}, SINK_TIME);

    co_await Wait(SINK_TIME);
    transform().SetLocalEulerAngles({0, 0, 0});
    SnakePowerActive = true;
    // Under the floor the snake is out of sight: the player is shown where it
    // is and that a tap strikes.
    if (SteeredByPerson()) SnakeStrikeHint::Create(*this);

    co_await Wait(STRIKING_TIME);
    // A strike in the air lands first; the update brings the snake back then.
    if (SnakeHitting)
        SnakePowerIsEnding = true;
    else
        StartCoroutine(EndSnakePower());
}

void EggSuperPowerController::SnakePowerUpdate() {
    if (SnakeHitting && transform().position().y < SNAKE_STRIKE_LANDED_Y) {
        if (Rigidbody* body = rigidbody.get()) body->SetKinematic(true);
        SnakeHitting = false;
        if (SnakePowerIsEnding) StartCoroutine(EndSnakePower());
    }
    // Once the time is up no new strike starts, even in the frame the last
    // one lands and the snake turns for the surface.
    if (!SnakePowerActive || SnakePowerIsEnding || SnakeHitting) return;

    if (SteeredByPerson()) {
        float x = 0;
        if (OwnerStrikeWorldX(x)) HitWithSnake(x);
        return;
    }
    if (Random::Range(0.f, 2 - AIDiff) < AI_STRIKE_CHANCE) {
        GameObject* player = OpponentEggObject();
        if (!player) return;
        const float x = player->transform.position().x + Random::Range(AIDiff - 3, 3 - AIDiff);
        // Never beyond the walls, where nobody could see the strike.
        HitWithSnake(Mathf::Clamp(x, -SNAKE_RETURN_X_LIMIT, SNAKE_RETURN_X_LIMIT));
    }
}

void EggSuperPowerController::HitWithSnake(float x) {
    if (!SnakePowerSounds.empty()) {
        LastSnakeSoundPlayed %= static_cast<int>(SnakePowerSounds.size());
        PlayOwnSound(SnakePowerSounds[static_cast<size_t>(LastSnakeSoundPlayed)]);
        LastSnakeSoundPlayed = (LastSnakeSoundPlayed + 1) % static_cast<int>(SnakePowerSounds.size());
    }
    SnakeHitting = true;

    const float z = transform().position().z;
    transform().SetPosition({x, SNAKE_UNDER_FLOOR_Y, z});
    transform().SetLocalEulerAngles({0, 0, 0});
    EggSetFlyLocation(transform().position());
    SetSpin(gameObject(), true);
    SetFlyTrail(gameObject(), true);
    if (Rigidbody* body = rigidbody.get()) {
        body->SetKinematic(false);
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
        body->AddForce({0, SnakeHitKick});
    }
    EggSetFlyLocation(transform().position());
    EggPlayJumpSound();

    if (GameObject* picture = Pool::Spawn(SnakePowerImagePref, {x, SNAKE_UNDER_FLOOR_Y, z})) {
        if (auto* image = picture->GetComponent<SnakePowerImage>()) image->SetHorizontal(x, x);
    }

    SnakeRiseLeft = FlyDuration;
    SnakeRising = true;
}

// Counted in physics steps of their own length, never in frames: a frame
// boundary after 0.25 s would add a step or two of rise at a low frame rate.
void EggSuperPowerController::FixedUpdate() {
    if (!SnakeRising) return;
    if (!SnakeHitting) {  // the strike was called off: only its effects stop
        SnakeRising = false;
        SetSpin(gameObject(), false);
        SetFlyTrail(gameObject(), false);
        return;
    }
    // Half a step of slack: the steps that fit in FlyDuration rise, rounded.
    if (SnakeRiseLeft < 0.5f * Time::fixedDeltaTime)
        EndSnakeRise();
    else
        SnakeRiseLeft -= Time::fixedDeltaTime;
}

void EggSuperPowerController::EndSnakeRise() {
    SnakeRising = false;
    SnakeRiseLeft = 0;
    if (Rigidbody* body = rigidbody.get()) body->SetVelocity({0, -SnakeDownPullForce});
    SetSpin(gameObject(), false);
    SetFlyTrail(gameObject(), false);
}

Routine EggSuperPowerController::EndSnakePower() {
    if (Rigidbody* body = rigidbody.get()) body->SetMass(SnakeStartMass);
    SetEggLayer(EGG_LAYER);
    SnakePowerActive = false;
    transform().SetLocalEulerAngles({0, 0, 0});
    const Vector3 p = transform().position();
    Tweens::Move(gameObject(), {Mathf::Clamp(p.x, -SNAKE_RETURN_X_LIMIT, SNAKE_RETURN_X_LIMIT), SNAKE_RETURN_Y, p.z},
                 RETURN_TIME);

    co_await Wait(RETURN_TIME);
    PowerImmunityOn = false;
    PowerActive = false;
    FrozenFromPower = false;
    if (Rigidbody* body = rigidbody.get()) body->SetKinematic(false);
    SnakeHitting = false;
}

void EggSuperPowerController::DoSnakeJump(float x, float /*y*/) { HitWithSnake(x); }

}  // namespace kav
