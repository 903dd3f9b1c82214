// The controller's links to its neighbours in the fight: its own egg, the
// other egg, the computer fighter, the announcer, the camera and the effect
// manager. Kept in one place so the powers read as their rules and the
// lookups can follow the fight scene as it grows.
//
// A neighbour that is not in the scene leaves its link quiet (said once in
// the log).

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "fight/EggAIDiveKick.h"
#include "fight/EggController.h"
#include "fight/EggRotateController.h"
#include "fight/EggTemplates.h"
#include "fight/FlyEffectHelper.h"
#include "fight/GameManager.h"
#include "fight/MultiInputEggController.h"
#include "fight/InGameEffectManager.h"
#include "fight/MatchManager.h"
#include "fight/SmoothFollow2D.h"
#include "fight/announcer/FightTextController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
void LogUnlinkedOnce(const char* what) {
    static bool logged = false;
    if (logged) return;
    logged = true;
    Log::Warn("EggSuperPowerController: {} is not linked to the fight yet", what);
}
}  // namespace

namespace {
static_assert(EggTemplates::EGG_LAYER == EggSuperPowerController::EGG_LAYER,
              "the snake puts the egg back on the egg template's layer");

EggController* OwnEgg(const EggSuperPowerController& c) {
    if (EggController* egg = c.eggController.get()) return egg;
    return c.gameObject()->GetComponent<EggController>();
}
}  // namespace

bool EggSuperPowerController::IsUserEgg() const {
    const EggController* egg = OwnEgg(*this);
    return egg && egg->isUserEgg;
}

RaceTypes EggSuperPowerController::EggRace() const {
    const EggController* egg = OwnEgg(*this);
    if (egg && egg->SelectedEgg && egg->SelectedEgg->Race) return egg->SelectedEgg->Race->RaceType;
    Log::Warn("EggSuperPowerController on \"{}\": the egg has no race; its power is the chicken's", gameObject()->name);
    return RaceTypes::Chicken;
}

EggSuperPowerController* EggSuperPowerController::OpponentController() {
    if (auto* known = opponentSuperController.get()) return known;
    if (GameObject* other = OpponentEggObject()) opponentSuperController = other->GetComponent<EggSuperPowerController>();
    return opponentSuperController.get();
}

GameObject* EggSuperPowerController::OpponentEggObject() const {
    // The fight scene knows both eggs: the player's egg fights the
    // opponent's object, and the computer's egg the player's.
    if (GameManager* scene = Singleton<GameManager>::TryInstance()) {
        GameObject* other = IsUserEgg() ? scene->EggObjectOpponent.get() : scene->EggObjectUser.get();
        if (other && other != gameObject()) return other;
    }
    // Without a fight scene (a sandbox, a bare test arena) the other egg is
    // the other egg-tagged object that carries a power controller.
    for (GameObject* o : GameObject::FindAllWithTag("Egg"))
        if (o != gameObject() && o->GetComponent<EggSuperPowerController>()) return o;
    return nullptr;
}

Transform& EggSuperPowerController::VisibleBody() const {
    if (Transform* models = transform().Find("Models"))
        if (Transform* full = models->Find("Full")) return *full;
    return transform();
}

GameObject* EggSuperPowerController::EggShell() const {
    Transform& body = VisibleBody();
    if (body.childCount() > 0) return body.GetChild(0)->gameObject();
    return nullptr;
}

void EggSuperPowerController::PlayOwnSound(const std::string& clip) {
    if (AudioSource* source = audioSource.get()) source->PlayOneShot(clip);
}

void EggSuperPowerController::ReadAIDifficulty() {
    // Both controllers read the same fighter: the one under the opponent's egg.
    GameManager* scene = Singleton<GameManager>::TryInstance();
    GameObject* opponentEgg = scene ? scene->EggObjectOpponent.get() : nullptr;
    if (!opponentEgg) opponentEgg = IsUserEgg() ? OpponentEggObject() : gameObject();
    EggAIDiveKick* fighter = opponentEgg ? opponentEgg->GetComponentInChildren<EggAIDiveKick>(true) : nullptr;
    if (!fighter) {
        // Two players have no computer fighter to read.
        if (MatchManager::CurrentGameMode != MatchManager::GameType::Multi) LogUnlinkedOnce("the computer fighter");
        return;
    }
    AIDiff = fighter->Difficulty;
}

void EggSuperPowerController::ShowPowerCaption() {
    if (FightTextController* announcer = Singleton<FightTextController>::TryInstance())
        announcer->ShowSuperPowerText(EggRace(), IsUserEgg());
}

void EggSuperPowerController::SetCameraFollow(bool follow) {
    GameManager* scene = Singleton<GameManager>::TryInstance();
    SmoothFollow2D* camera = scene ? scene->cameraScript.get() : nullptr;
    if (!camera) return;
    if (follow)
        camera->StartFollowTarget();
    else
        camera->StopFollowTarget();
}

void EggSuperPowerController::FrameBothEggsForPower(RaceTypes race) {
    GameManager* scene = Singleton<GameManager>::TryInstance();
    SmoothFollow2D* camera = scene ? scene->cameraScript.get() : nullptr;
    if (!camera) return;
    const bool hidesTheComputer = !IsUserEgg() && (race == RaceTypes::Owl || race == RaceTypes::Chameleon);
    camera->frameBothEggs = !hidesTheComputer;
}

// The effect manager is looked for quietly: an arena without one simply
// shows no lines.
void EggSuperPowerController::StartSuperBonusLines(float angle, float strength) {
    if (auto* effects = Singleton<InGameEffectManager>::TryInstance()) effects->MakeSuperBonusLineEffect(angle, strength);
}

void EggSuperPowerController::StopSuperBonusLines() {
    if (auto* effects = Singleton<InGameEffectManager>::TryInstance()) effects->MakeSuperBonusLineEffectStop();
}

void EggSuperPowerController::SubscribeRoundEnded() {
    if (roundEndedSubscribed_) return;
    MatchManager::RoundEnded.Subscribe(this, &EggSuperPowerController::HandleRoundEnded);
    roundEndedSubscribed_ = true;
}

void EggSuperPowerController::UnsubscribeRoundEnded() {
    if (!roundEndedSubscribed_) return;
    MatchManager::RoundEnded.Unsubscribe(this, &EggSuperPowerController::HandleRoundEnded);
    roundEndedSubscribed_ = false;
}

void EggSuperPowerController::PlayAnnouncerSound(const std::string& clip) {
    FightTextController* announcer = Singleton<FightTextController>::TryInstance();
    if (AudioSource* voice = announcer ? announcer->voiceSource.get() : nullptr)
        voice->PlayOneShot(clip);
    else
        Audio::PlayOneShot(Audio::Clip(clip));
}

void EggSuperPowerController::EggSuperJump() {
    if (EggController* egg = OwnEgg(*this)) egg->JumpThird();
}

void EggSuperPowerController::EggSetFlyLocation(Vector3 startPos) {
    if (EggController* egg = OwnEgg(*this)) egg->SetFlyLocation(startPos);
}

void EggSuperPowerController::EggPlayJumpSound() {
    if (EggController* egg = OwnEgg(*this)) egg->PlayJumpSound();
}

void EggSuperPowerController::SetFlyTrail(GameObject* egg, bool on) {
    if (!egg) return;
    // A trail switches its own object off, so it is looked for among inactive ones too.
    FlyEffectHelper* trail = egg->GetComponentInChildren<FlyEffectHelper>(true);
    if (!trail) return;
    if (on)
        trail->StartEffect();
    else
        trail->StopEffect();
}

void EggSuperPowerController::SetSpin(GameObject* egg, bool on) {
    if (!egg) return;
    EggRotateController* spin = egg->GetComponentInChildren<EggRotateController>(true);
    if (!spin) return;
    if (on)
        spin->MakeTornodoEffect();
    else
        spin->StopTornadoEffect();
}

bool EggSuperPowerController::FirstTouchWorldX(float& x) {
    if (Input::touchCount() < 1) return false;
    Camera* camera = Camera::main();
    if (!camera) return false;
    // The camera is orthographic: the world x under a finger is the same at
    // every depth, so the egg's own depth needs no correction.
    x = camera->ScreenToWorldPoint(Input::GetTouch(0).position).x;
    return true;
}

bool EggSuperPowerController::SteeredByPerson() const {
    const EggController* egg = OwnEgg(*this);
    return egg && egg->SteeredByPerson();
}

bool EggSuperPowerController::OwnerTapped(Vector2& screen) const {
    if (MultiInputEggController* person = MultiInputEggController::Of(OwnEgg(*this))) {
        if (!person->ActedThisFrame()) return false;
        screen = person->AimPoint();
        return true;
    }
    for (const Touch& touch : Input::touches()) {
        if (touch.phase != TouchPhase::Began) continue;
        screen = touch.position;
        return true;
    }
    return false;
}

bool EggSuperPowerController::OwnerStrikeWorldX(float& x) const {
    MultiInputEggController* person = MultiInputEggController::Of(OwnEgg(*this));
    if (!person) return FirstTouchWorldX(x);
    Camera* camera = Camera::main();
    if (!camera || !person->ActedThisFrame()) return false;
    x = camera->ScreenToWorldPoint(person->AimPoint()).x;
    return true;
}

void EggSuperPowerController::SetEggLayer(int layer) {
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>(true)) c->SetLayer(layer);
    if (GameObject* shell = EggShell()) shell->layer = layer;
}

}  // namespace kav
