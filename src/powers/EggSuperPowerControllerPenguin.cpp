// The penguin power on the controller's side: the egg settles on the ground,
// immune and held, and six kamikaze penguins (PenguenKamikazeHandler) rise
// out of the earth beside it, alternately right and left, each pair farther
// out. The power itself is over after 2.1 s; the penguins stay.

#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "powers/EggSuperPowerController.h"
#include "powers/PenguenKamikazeHandler.h"

namespace kav {

namespace {
constexpr float PENGUIN_OFFSETS[EggSuperPowerController::NumberOfKamikazeFighters] = {2.2f,  -2.2f, 4.4f,
                                                                                      -4.4f, 6.6f,  -6.6f};
constexpr float PENGUIN_RAISE_HEIGHT = 2;
constexpr float PENGUIN_FIRST_DELAY = 0.8f;
constexpr float PENGUIN_DELAY_STEP = 0.3f;
}  // namespace

void EggSuperPowerController::PlayPenguenPower() {
    PowerImmunityOn = true;
    PowerActive = true;
    FrozenFromPower = true;
    SetBodyKinematic(true);
    StartCoroutine(PlayEffectLocal(ChickenPowerEffect, 0));

    Vector3 ground;
    SettleOnGround(ground);

    auto tmpl = Resources::Load<Template>(PenguenKamikazeResourceName);
    if (!tmpl) Log::Error("EggSuperPowerController: no penguin fighter \"{}\"", PenguenKamikazeResourceName);
    for (int i = 0; tmpl && i < NumberOfKamikazeFighters; ++i) {
        GameObject* fighter = tmpl->Instantiate();
        auto* penguin = fighter ? fighter->GetComponent<PenguenKamikazeHandler>() : nullptr;
        if (!penguin) {
            Log::Error("EggSuperPowerController: the penguin fighter \"{}\" has no PenguenKamikazeHandler",
                       PenguenKamikazeResourceName);
            if (fighter) GameObject::Destroy(fighter);
            break;
        }
        Vector3 raised = ground + Vector3{PENGUIN_OFFSETS[i], PENGUIN_RAISE_HEIGHT, 0};
        penguin->RaiseFromEarth(rigidbody.get(), raised, PENGUIN_FIRST_DELAY + PENGUIN_DELAY_STEP * static_cast<float>(i),
                                IsUserEgg());
    }
    Invoke("StopPenguenPower", PENGUIN_POWER_TIME, [this] { StopPenguenPower(); });
}

void EggSuperPowerController::StopPenguenPower() {
    PowerImmunityOn = false;
    PowerActive = false;
    FrozenFromPower = false;
    SetBodyKinematic(false);
    NudgeUp();
    CleanAfterPower();
}

}  // namespace kav
