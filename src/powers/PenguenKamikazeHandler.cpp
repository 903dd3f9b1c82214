/*
 * Takes one penguin through rising, hopping and bursting. RaiseFromEarth moves it up as a
 * kinematic body and schedules HandleOverGround, which hands it to physics; from then on
 * FixedUpdate limits its spin and, while it touches the ground, turns it upright and makes it hop.
 * The collision methods keep OnGround current and decide what sets it off, and its burst goes
 * through DestroyMe, which works once.
 */
#include "powers/PenguenKamikazeHandler.h"

#include <cmath>

#include "fight/EggController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Collision.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Tween.h"
#include "platform/render/MeshRenderer.h"
#include "powers/PowerBlow.h"
#include "powers/SharedEffect.h"

namespace kav {

Ref<GameObject> PenguenKamikazeHandler::ExplodeEffectInstance;

void PenguenKamikazeHandler::Awake() {
    if (!rigidBody) rigidBody = gameObject()->GetComponent<Rigidbody>();
    if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
}

void PenguenKamikazeHandler::RaiseFromEarth(Rigidbody* Mighty, Vector3 RaisedPos, float delay, bool isUser) {
    // Placed before it turns kinematic, so it is set down there at once; a
    // kinematic body told to go somewhere sweeps there and would throw aside
    // an egg standing where the penguin was made.
    transform().SetPosition(RaisedPos - Vector3{0, RISE_DEPTH, 0});
    if (Rigidbody* rb = rigidBody.get()) rb->SetKinematic(true);
    runUpdate = false;
    AllMighty = Mighty;
    isUser_ = isUser;

    Tweens::Move(gameObject(), RaisedPos, RISE_TIME).SetDelay(delay).SetEase(Ease::InOutSine);
    // Timed to the end of the tween: freed earlier, the body would be under physics while the
    // tween still moves it. With a delay of 2.3 s the penguin is released RISE_TIME after that.
    Invoke("HandleOverGround", delay + RISE_TIME, [this] { HandleOverGround(); });

    if (AudioSource* s = audioSource.get()) {
        s->pitch = Random::Range(0.5f, 1.5f);
        s->PlayDelayed(delay);
    }
    if (!isUser && !EnemyTexture.empty())
        if (auto* r = gameObject()->GetComponentInChildren<MeshRenderer>()) r->material().mainTexture = EnemyTexture;
}

void PenguenKamikazeHandler::HandleOverGround() {
    Rigidbody* rb = rigidBody.get();
    if (!rb) return;
    rb->SetKinematic(false);
    runUpdate = true;
    rb->AddTorque(POP_TORQUE);
    rb->AddForce({0, POP_FORCE});
}

void PenguenKamikazeHandler::FixedUpdate() {
    Rigidbody* rb = rigidBody.get();
    if (!rb || rb->isKinematic()) return;
    // Capped in both directions by keeping the sign, and applied in the air as well as on the
    // ground.
    if (std::fabs(rb->angularVelocity()) > MAX_SPIN) rb->SetAngularVelocity(Mathf::Sign(rb->angularVelocity()) * MAX_SPIN);
    if (!OnGround || !runUpdate) return;
    ControlOnTheGroundRotation(0);

    Rigidbody* owner = AllMighty.get();
    if (!owner) return;
    float ownerX = owner->transform().position().x;
    float myX = transform().position().x;
    if (std::fabs(ownerX - myX) <= MinDistToJump) return;
    float a = Mathf::DeltaAngle(0, transform().rotationZ());  // (−180, 180]
    // A negative angle is a lean to the right, so a penguin left of its owner needs an angle below
    // -AngleToJump and one to the right needs an angle above AngleToJump. The hop itself pushes
    // straight up.
    bool leansTowardOwner = (a < -AngleToJump && ownerX > myX) || (a > AngleToJump && ownerX < myX);
    if (leansTowardOwner) rb->AddForce({0, Random::Range(JumpSpeedMin, JumpSpeedMax)});
}

void PenguenKamikazeHandler::ControlOnTheGroundRotation(float rotationDegreeInZ) {
    float current = Mathf::Repeat360(transform().localEulerAngles().z);
    float d = Mathf::DeltaAngle(current, rotationDegreeInZ);
    float c = currentRotationTorqueValue;
    // For an upright goal of 0, a lean of 90 degrees gives d -90 and a target of 0.5; at 270 it
    // gives -0.5. Each call moves only the ROTATION_COMMAND_BLEND share of the way there, which
    // smooths the command.
    currentRotationTorqueValue = c + (d / -180.f - c) * ROTATION_COMMAND_BLEND;
    ControlOnTheGround(currentRotationTorqueValue);
}

void PenguenKamikazeHandler::ControlOnTheGround(float rotationDegreeInZ) {
    float v = Mathf::Clamp(rotationDegreeInZ, -1, 1);
    if (v == 0) return;
    Rigidbody* rb = rigidBody.get();
    if (!rb) return;
    float torque = torqueVector.z * TurnPowerGround * -v * 10;
    // With positive power factors the torque is opposite in sign to v, so this case is a spin
    // already going the torque's way; RecoverPower scales the torque only then.
    if (Mathf::Sign(v) != Mathf::Sign(rb->angularVelocity())) torque *= RecoverPower;
    rb->AddTorque(torque);
}

void PenguenKamikazeHandler::OnCollisionEnter(const Collision& collision) {
    if (exploded_) return;
    if (collision.tag == "Ground") {
        OnGround = true;
        return;
    }
    if (collision.tag == "Egg") {
        EggController* egg = PowerBlow::EggOf(collision.gameObject);
        if (!egg || egg->body() == AllMighty.get()) return;  // its own egg
        Vector3 point = collision.contactCount > 0 ? Vector3(collision.GetContact(0).point) : transform().position();
        PowerBlow::Strike(*egg, Damage, point, isUser_);
        DestroyMe();
        return;
    }
    if (GameObject* o = collision.gameObject)
        if (auto* other = o->GetComponentInParent<PenguenKamikazeHandler>(); other && other != this && other->AllMighty.get() != AllMighty.get()) {
            // Penguins of different owners take each other out. If the other one gets its own
            // callback for the same contact, exploded_ turns it away.
            other->DestroyMe();
            DestroyMe();
        }
}

void PenguenKamikazeHandler::OnCollisionExit(const Collision& collision) {
    if (collision.tag == "Ground") OnGround = false;
}

void PenguenKamikazeHandler::DestroyMe() {
    if (exploded_) return;
    exploded_ = true;
    if (!ExplodeSound.empty()) Audio::PlayClipAtPoint(Audio::Clip(ExplodeSound), transform().position());
    SharedEffect::PlayAt(ExplodeEffectInstance, ExplodeEffect, transform().position());
    GameObject::Destroy(gameObject());
}

}  // namespace kav
