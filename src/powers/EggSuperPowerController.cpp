#include "powers/EggSuperPowerController.h"

#include "fight/MatchManager.h"

#include "fight/EggController.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "powers/PowerContent.h"

namespace kav {

namespace {
constexpr float AI_DIFF_UNREAD = -7.0f;
const Vector3 DIZZY_MARKER_POSITION{0, 1.06f, 0};
constexpr float DIZZY_MARKER_TILT_X = -14.5f;
}  // namespace

bool EggSuperPowerController::IsOwnerOfSuper() const { return IsUserEgg() == LastPowerWasUser; }

void EggSuperPowerController::Awake() {
    eggController = gameObject()->GetComponent<EggController>();
    // The look of the markers and the bursts is the game's own content unless
    // the egg's template set something else.
    if (!DizzyPref.build) DizzyPref = PowerContent::DizzyMarker();
    if (!ShielfPref.build) ShielfPref = PowerContent::ShieldBubble();
    if (!ChickenPowerEffect.build) ChickenPowerEffect = PowerContent::ChickenBurst();
    if (!SnakePowerImagePref.build) SnakePowerImagePref = PowerContent::SnakePicture();

    if (DuckTargetPref.build) Pool::CreatePool(DuckTargetPref);
    if (ChickenPowerEffect.build) Pool::CreatePool(ChickenPowerEffect);
    Pool::CreatePool(DizzyPref);
    Pool::CreatePool(ShielfPref);
    SubscribeRoundEnded();
    SetUpSnakeLayers();
    // A power left running by the previous round's scene must not block this
    // one; nobody needs to hear about that reset.
    PowerActive.SetWithoutEvent(false);
}

void EggSuperPowerController::SetUpSnakeLayers() {
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    // Under the floor the snake's shell meets nothing but the other egg, so
    // it sinks and strikes through the floor and the walls alike.
    PhysicsWorld& world = scene->physics();
    for (int layer = 0; layer < PhysicsWorld::LAYER_COUNT; ++layer)
        if (layer != EGG_LAYER) world.SetLayerCollision(SNAKE_UNDERGROUND_LAYER, layer, false);
}

void EggSuperPowerController::Start() {
    // The egg is dressed (race and side known) only after every Awake of the
    // egg's tree has run, so the race's power object is loaded from here.
    if (!eggController) eggController = gameObject()->GetComponent<EggController>();
    PreLoadEffects();
    SuperPowerUseCount = 0;
    rigidbody = gameObject()->GetComponent<Rigidbody>();
    if (!rigidbody) Log::Warn("EggSuperPowerController on \"{}\" has no rigid body", gameObject()->name);
    audioSource = gameObject()->GetComponent<AudioSource>();
    // The drill and the snake's strikes need a source even on an egg made without one.
    if (!audioSource) audioSource = gameObject()->AddComponent<AudioSource>();
}

void EggSuperPowerController::OnDestroy() { UnsubscribeRoundEnded(); }

void EggSuperPowerController::Update() {
    if (DuckPowerActive)
        DuckUpdate();
    else if (SnakePowerActive)
        SnakePowerUpdate();
}

void EggSuperPowerController::PreLoadEffects() {
    const char* what = nullptr;
    const std::string* name = nullptr;
    switch (EggRace()) {
        case RaceTypes::Owl: what = "owl"; name = &OwlHandlerResourceName; break;
        case RaceTypes::Penguin: what = "penguin"; name = &PenguenKamikazeResourceName; break;
        case RaceTypes::Parrot: what = "parrot"; name = &ParrotShipResourceName; break;
        default: return;
    }
    loadedResource = Resources::LoadAsync<Template>(*name);
    Log::Debug("EggSuperPowerController: loading the {} power object \"{}\"", what, *name);
}

void EggSuperPowerController::StartSuperPower() { PlaySuperPowerHelper(); }

void EggSuperPowerController::PlaySuperPowerHelper() {
    OpponentController();
    if (AIDiff == AI_DIFF_UNREAD) ReadAIDifficulty();
    const RaceTypes race = EggRace();
    Log::Info("Super power: {} of the {}'s egg at {:.2f} s of game time ({:.2f} s unscaled)", RaceTypeName(race),
              MatchManager::SideName(IsUserEgg()), Time::time, Time::unscaledTime);
    DispatchPower(race);
    FrameBothEggsForPower(race);
    LastPowerWasUser = IsUserEgg();
    LastPowerType = race;
    ShowPowerCaption();
    SuperPowerUseCount += 1;
}

void EggSuperPowerController::GetDizzy(float duration) {
    if (FrozenFromDizzy) {
        // Cancelled, not extended: the new duration replaces what was left.
        CancelInvoke("EndDizzy");
    } else {
        FrozenFromDizzy = true;
        if (!DizzyTrasform) {
            Transform& body = VisibleBody();
            if (GameObject* marker = Pool::Spawn(DizzyPref, body.position(), 0, &body)) {
                marker->transform.SetLocalPosition(DIZZY_MARKER_POSITION);
                marker->transform.SetLocalEulerAngles({DIZZY_MARKER_TILT_X, 0, 0});
                DizzyTrasform = marker;
            }
        }
    }
    Invoke("EndDizzy", duration, [this] { EndDizzy(); });
}

void EggSuperPowerController::EndDizzy() {
    CancelInvoke("EndDizzy");
    FrozenFromDizzy = false;
    if (GameObject* marker = DizzyTrasform.get()) Pool::Recycle(marker);
    DizzyTrasform.reset();
}

void EggSuperPowerController::GetHitByOpponent(float damage) {
    OpponentController();
    if (LastPowerType == RaceTypes::Chameleon && !IsOwnerOfSuper())
        HandleHitByOpponentCharmelion(damage);
}

void EggSuperPowerController::FreezeInAir(bool isFrozen) {
    if (Rigidbody* body = rigidbody.get()) {
        body->SetKinematic(isFrozen);
        // A body held in the air must not carry its old speed when let go.
        if (isFrozen) {
            body->SetVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
    }
    FrozenInAir = isFrozen;
}

void EggSuperPowerController::SetPowerActiveOff() { PowerImmunityOn = false; }

void EggSuperPowerController::CleanAfterPower() {
    if (GameObject* effect = lastActivePower.get()) GameObject::Destroy(effect);
    lastActivePower.reset();
}

void EggSuperPowerController::HandleRoundEnded() { PowerImmunityOn = true; }

void EggSuperPowerController::SuperBonusEffectStart() { SetCameraFollow(false); }

void EggSuperPowerController::SuperBonusEffectStop() {
    SetCameraFollow(true);
    StopSuperBonusLines();
}

Routine EggSuperPowerController::PlayEffectLocal(Template effect, float delay) {
    if (delay > 0) co_await Wait(delay);
    if (!effect.build) co_return;  // no such effect in the content: nothing to show
    GameObject* instance = Pool::Spawn(effect, transform().position(), 0, &transform());
    if (!instance) co_return;
    instance->transform.SetLocalPosition({0, 0, 0});
    instance->transform.SetLocalEulerAngles({0, 0, 0});
    lastActivePower = instance;
    PowerContent::PlayEffect(instance);
    if (effect.name == ChickenPowerEffect.name) PlayOwnSound(ChickenPowerEffectSound);
}

Routine EggSuperPowerController::PlayEffectAtPos(Template effect, float delay, Vector3 position) {
    if (delay > 0) co_await Wait(delay);
    if (!effect.build) co_return;
    GameObject* instance = Pool::Spawn(effect, position, 0);
    if (!instance) co_return;
    lastActivePower = instance;
    PowerContent::PlayEffect(instance);
    if (effect.name == ChickenPowerEffect.name) PlayOwnSound(ChickenPowerEffectSound);
}

void EggSuperPowerController::DispatchPower(RaceTypes race) {
    switch (race) {
        case RaceTypes::Duck: PlayDuckPower(); break;
        case RaceTypes::Chameleon: PlayCharmelionPower(); break;
        case RaceTypes::Parrot: PlayParrotPower(); break;
        case RaceTypes::Penguin: PlayPenguenPower(); break;
        case RaceTypes::Owl: PlayOwlPower(); break;
        case RaceTypes::Snake: StartCoroutine(PlaySnakePower()); break;
        case RaceTypes::Eagle: PlayEaglePower(); break;
        // The chicken's super jump serves every race without a power of its own.
        default: PlayChickenPower(); break;
    }
}

}  // namespace kav
