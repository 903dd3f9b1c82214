// The parrot power on the controller's side: the parrot is held (kinematic)
// with an eye patch and a shield while its pirate ship (PriteShipHandler)
// carries it from cannon to cannon; the ship's PowerFinished ends it.

#include "fight/MultiInputEggController.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"
#include "powers/EggSuperPowerController.h"
#include "powers/PriteShipHandler.h"

namespace kav {

namespace {
constexpr float PARROT_UPRIGHT_TIME = 0.6f;
constexpr float PARROT_SECOND_BURST_DELAY = 0.7f;
constexpr float PARROT_AFTER_IMMUNITY = 1;
}  // namespace

void EggSuperPowerController::PlayParrotPower() {
    PowerImmunityOn = true;
    PowerActive = true;
    FrozenFromPower = true;
    SetBodyKinematic(true);
    if (EggSuperPowerController* other = OpponentController()) other->LostAIMode = true;

    Transform& body = VisibleBody();
    if (EyePatchPref.build) Pool::CreatePool(EyePatchPref);
    if (EyePatchPref.build)
        if (GameObject* patch = Pool::Spawn(EyePatchPref, body.position(), 0, &body)) {
            patch->transform.SetLocalPosition({0, 0, 0});
            patch->transform.SetLocalScale(Vector3::one());
            patch->transform.SetLocalEulerAngles({0, 0, 0});
            EyePatchPrefInstance = patch;
        }
    StartCoroutine(PlayEffectLocal(ChickenPowerEffect, 0));

    auto tmpl = Resources::Load<Template>(ParrotShipResourceName);
    GameObject* ship = tmpl ? tmpl->Instantiate() : nullptr;
    PriteHandler = ship ? ship->GetComponent<PriteShipHandler>() : nullptr;
    if (PriteShipHandler* handler = PriteHandler.get()) {
        handler->Init(rigidbody.get(), ParrotPowerDuration, !SteeredByPerson());
        handler->ownerInput = Ref<MultiInputEggController>(MultiInputEggController::Of(MyEgg()));
        handler->PowerFinished.Subscribe(this, &EggSuperPowerController::StopParrotPower);
    } else {
        Log::Error("EggSuperPowerController: the pirate ship \"{}\" has no PriteShipHandler", ParrotShipResourceName);
        if (ship) GameObject::Destroy(ship);
        // Without a ship nothing would ever end the power.
        Invoke("StopParrotPower", ParrotPowerDuration, [this] { StopParrotPower(); });
    }

    Tweens::RotateZ(gameObject(), 0, PARROT_UPRIGHT_TIME).SetEase(Ease::OutQuart);
    ShowShield(true);
    StartCoroutine(PlayEffectLocal(ChickenPowerEffect, PARROT_SECOND_BURST_DELAY));
}

void EggSuperPowerController::StopParrotPower() {
    if (PriteShipHandler* ship = PriteHandler.get())
        ship->PowerFinished.Unsubscribe(this, &EggSuperPowerController::StopParrotPower);
    PriteHandler.reset();
    if (GameObject* patch = EyePatchPrefInstance.get()) Pool::Recycle(patch);
    EyePatchPrefInstance.reset();

    PowerActive = false;
    FrozenFromPower = false;
    // A hop to the next cannon cut short by the end of the power must not go
    // on dragging the egg once physics has it again.
    Tweens::Kill(gameObject());
    SetBodyKinematic(false);
    if (EggSuperPowerController* other = OpponentController()) other->LostAIMode = false;
    NudgeUp();

    ShowShield(false);
    CleanAfterPower();
    // The parrot stays immune while it drops back into the fight.
    Invoke("SetPowerActiveOff", PARROT_AFTER_IMMUNITY, [this] { SetPowerActiveOff(); });
}

}  // namespace kav
