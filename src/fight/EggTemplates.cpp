/*
 * Builds the objects a fight is made from and registers each builder under its template name. A
 * builder runs when its template is instantiated, so registering creates no eggs. The egg body is
 * assembled root first: physics and sound, then the controller, then the effects and model nodes
 * the controller keeps references to. A replaceable function pointer supplies the super power
 * side, which keeps this code independent of the powers themselves.
 */
#include "fight/EggTemplates.h"

#include <memory>

#include "fight/EggAIDiveKick.h"
#include "fight/EggController.h"
#include "fight/EggCrackHandler.h"
#include "fight/EggCrackMark.h"
#include "fight/EggShellModels.h"
#include "fight/EggSuperPowerState.h"
#include "fight/InputEggController.h"
#include "fight/MultiInputEggController.h"
#include "fight/ScatteredCoin.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/ParticleEffects.h"

namespace kav::EggTemplates {

namespace {

// Tuned so that an egg knocked onto its side rights itself in about half a
// second without rocking over the other way.
constexpr float EGG_ANGULAR_DAMPING = 4.0f;
constexpr float EGG_FRICTION = 0.6f;
constexpr float EGG_RESTITUTION = 0.15f;

// An effect of the effects file under the egg; missing content leaves none.
Ref<GameObject> Effect(GameObject* egg, const char* name, Vector3 localPosition) {
    // Both a missing template and a failed instantiation end in an empty Ref, so whoever plays an
    // effect must allow for its absence.
    const Template* t = ParticleEffects::Find(name);
    GameObject* fx = t ? t->Instantiate() : nullptr;
    if (!fx) return {};
    fx->transform.SetParent(&egg->transform, false);
    fx->transform.SetLocalPosition(localPosition);
    return Ref<GameObject>(fx);
}

// The one place the maker is kept. Returning a reference lets the setter write through it, and a
// function-local static is ready even when first used during program start-up.
EggTemplates::PowerSideMaker& PowerSide() {
    static EggTemplates::PowerSideMaker maker = nullptr;
    return maker;
}

GameObject* BuildEggBase() {
    GameObject* egg = GameObject::Create("Egg");
    egg->tag = "Egg";
    egg->layer = EGG_LAYER;
    auto* rb = egg->AddComponent<Rigidbody>();
    rb->SetUseGravity(true);
    rb->SetAngularDamping(EGG_ANGULAR_DAMPING);
    rb->SetBullet(true);  // kicks are fast; the other egg must not be passed through
    ColliderDef shape = ColliderDef::Egg(EGG_WIDTH, EGG_HEIGHT);
    shape.friction = EGG_FRICTION;
    shape.restitution = EGG_RESTITUTION;
    egg->AddComponent<Collider>(shape);
    egg->AddComponent<AudioSource>();

    auto* c = egg->AddComponent<EggController>();
    // The maker is read once for each egg as it is built, so setting it later does not change
    // existing eggs. It receives a root that already has its body, collider, audio source and
    // controller, but not yet the effects or model nodes. With no maker the controller's reference
    // stays unset.
    if (PowerSideMaker make = PowerSide()) c->SuperPowerController = Ref<EggSuperPowerState>(make(*egg));
    c->JumpAttackSoundFXList = {"fx/kick1", "fx/kick2", "fx/kick3"};
    c->DamageSoundFXList = {"fx/egg_hit_light1", "fx/egg_hit_heavy1", "fx/egg_hit_light2", "fx/egg_hit_heavy2"};
    c->HeadBlockSoundFX = "fx/head_block";
    c->CrackDownEggFx = "fx/shell_break";
    // The jump dust comes off the bottom; the rest are moved to where they happen.
    c->firstJumpEffect = Effect(egg, JUMP_EFFECT, {0, -EGG_HEIGHT / 2, 0});
    c->secondJumpEffect = Effect(egg, KICK_EFFECT, {0, 0, 0});
    // Half the 1.9 height puts this at y = −0.95, the egg's lowest point, like the first jump
    // effect.
    c->groundHitEffect = Effect(egg, GROUND_HIT_EFFECT, {0, -EGG_HEIGHT / 2, 0});
    c->eggHitEffect = Effect(egg, EGG_HIT_EFFECT, {0, 0, 0});
    c->piecesEffect = Effect(egg, SHELL_PIECES_EFFECT, {0, 0, 0});
    c->bottomKickEffect = Effect(egg, BOTTOM_KICK_EFFECT, {0, 0, 0});
    c->soulEscapeEffect = Effect(egg, SOUL_ESCAPE_EFFECT, {0, 0, 0});

    GameObject* models = GameObject::Create("Models", &egg->transform);
    GameObject* full = GameObject::Create("Full", &models->transform);
    full->AddComponent<EggCrackHandler>();
    GameObject* broken = GameObject::Create("Broken", &models->transform);
    // Hidden from the start, so that the intact and the broken shell do not show together.
    broken->SetActive(false);
    GameObject::Create("FlyEffect", &egg->transform);
    c->EggFullObject = Ref<GameObject>(full);
    c->EggBrokenObject = Ref<GameObject>(broken);
    return egg;
}

GameObject* BuildAIControl() {
    GameObject* o = GameObject::Create("EggAIControl");
    o->AddComponent<EggAIDiveKick>();
    return o;
}

GameObject* BuildMultiControl() {
    GameObject* o = GameObject::Create("EggMultiControl");
    o->AddComponent<MultiInputEggController>();
    return o;
}

GameObject* BuildUserControl() {
    GameObject* o = GameObject::Create("EggUserControl");
    o->AddComponent<InputEggController>();
    return o;
}

template <typename Build>
void RegisterTemplate(const char* name, Build build) {
    // The name and builder are captured by value, but the name is only a pointer: pass a string
    // that lives as long as the program, as the template constants do.
    Resources::Register<Template>(name, [name, build] { return std::make_shared<Template>(Template{name, build}); });
}

}  // namespace

void Register() {
    RegisterTemplate(EGG_BASE, BuildEggBase);
    RegisterTemplate(MODEL_FULL, EggShellModels::BuildFull);
    RegisterTemplate(MODEL_BREAKING, EggShellModels::BuildBroken);
    RegisterTemplate(USER_CONTROL, BuildUserControl);
    RegisterTemplate(AI_CONTROL, BuildAIControl);
    RegisterTemplate(MULTI_CONTROL, BuildMultiControl);
    RegisterTemplate(COIN, ScatteredCoin::Build);
    RegisterTemplate(CRACK_MARK, EggCrackMark::Build);
    // The crack mark's texture is a resource of its own, so it is registered along with the
    // template.
    EggCrackMark::RegisterTexture();
}

void SetPowerSideMaker(PowerSideMaker maker) { PowerSide() = maker; }

// A single object, built on the first call and shared by later ones. It is separate from the
// template registered under the same name, though both use the same builder.
const Template& Coin() {
    static const Template coin{COIN, ScatteredCoin::Build};
    return coin;
}

// Only the five listed pairs are switched off. Egg against egg is not among them, so the fighters'
// own collisions are left as they were, as are those with layers not named here, such as the
// floor's.
void ConfigureLayers(PhysicsWorld& world) {
    world.SetLayerCollision(SHELL_PIECE_LAYER, EGG_LAYER, false);
    world.SetLayerCollision(SHELL_PIECE_LAYER, SHELL_PIECE_LAYER, false);
    world.SetLayerCollision(COIN_LAYER, EGG_LAYER, false);
    world.SetLayerCollision(COIN_LAYER, COIN_LAYER, false);
    world.SetLayerCollision(COIN_LAYER, SHELL_PIECE_LAYER, false);
}

}  // namespace kav::EggTemplates
