/*
 * Runs the owl's night from Init to the handler's own destruction. Init puts eyes on both eggs,
 * starts the fade and launches two routines: CreateEyes fills EyeList and StartingPoses over time,
 * while EndPower keeps the clock, raises and lowers EyesAttack, strikes and cleans up. Update
 * reads EyesAttack, holding the waiting eyes inside the view while it is false and flying them at
 * the opponent while it is true. The eye lists and AttackEndTimes are matched by index, so entries
 * are emptied in place rather than erased.
 */
#include "powers/OwlSuperPowerHandler.h"

#include <algorithm>

#include "fight/EggController.h"
#include "platform/audio/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "powers/PowerBlow.h"

namespace kav {

namespace {

GameObject* SpawnFrom(const std::string& templateName, Vector3 position, Transform* parent) {
    auto tmpl = Resources::Load<Template>(templateName);
    return tmpl ? Pool::Spawn(*tmpl, position, 0, parent) : nullptr;
}

}  // namespace

int OwlSuperPowerHandler::EyesLeft() const {
    int n = 0;
    for (auto& e : EyeList) n += e ? 1 : 0;
    return n;
}

// The local pose set after the spawn replaces the world position given to it; as children of the
// egg, the eyes then follow it. Null for a missing egg or template.
GameObject* OwlSuperPowerHandler::SpawnEggEye(const std::string& templateName, EggController* egg) {
    if (!egg) return nullptr;
    GameObject* eye = SpawnFrom(templateName, egg->transform().position(), &egg->transform());
    if (!eye) return nullptr;
    eye->transform.SetLocalPosition(EGG_EYE_POSITION);
    eye->transform.SetLocalEulerAngles({0, 0, 0});
    eye->transform.SetLocalScale(Vector3::one() * EGG_EYE_SCALE);
    return eye;
}

void OwlSuperPowerHandler::Init(EggController* allMighty, EggController* opponentBody, float durationOfPower,
                                std::function<void()> callback) {
    AllMighty = allMighty;
    opponent = opponentBody;
    duration = durationOfPower;
    callbackWhenDone = std::move(callback);
    transform().SetPosition({0, 0, 0});

    OpponentEye = SpawnEggEye(FunnyEyeAnimationPref, opponentBody);
    MyEye = SpawnEggEye(EvilEyeAnimationPref, allMighty);

    if (!NightSound.empty()) Audio::PlayOneShot(Audio::Clip(NightSound));
    if (MeshRenderer* box = BlackBox.get()) {
        // Read before FadeBlackBox sets the box to clear; otherwise the fade would run from clear
        // to clear and no night would fall.
        blackBoxColor_ = box->material().color;
        FadeBlackBox(Color::Clear(), blackBoxColor_, BlackBoxFadeDuration);
    }

    if (duration - BlackBoxFadeDuration - EyeAttackDuration < 0)
        Log::Warn("OwlSuperPowerHandler: the night ({} s) is shorter than its fade and attack", duration);
    StartCoroutine(EndPower());
    EyeList.reserve(static_cast<size_t>(std::max(NumberOfEyes, 0)));
    StartingPoses.reserve(EyeList.capacity());
    AttackEndTimes.reserve(EyeList.capacity());
    StartCoroutine(CreateEyes());
}

void OwlSuperPowerHandler::FadeBlackBox(Color from, Color to, float time) {
    MeshRenderer* box = BlackBox.get();
    if (!box) return;
    box->material().color = from;
    Ref<MeshRenderer> ref = box;
    Tweens::Value(gameObject(), from, to, time, [ref](Color c) {
        if (MeshRenderer* r = ref.get()) r->material().color = c;
    });
}

// What the player sees now, EYE_VIEW_MARGIN in from the edges and below the
// HUD's bars; the given area is cut to it when the two overlap, else it
// becomes it.
void OwlSuperPowerHandler::CutToView(float& xLo, float& xHi, float& yLo, float& yHi) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vector3 c = cam->transform().position();
    const float ratio = Camera::screenHeight > 0
                            ? static_cast<float>(Camera::screenWidth) / static_cast<float>(Camera::screenHeight)
                            : 16.f / 9.f;
    const float h = cam->orthographicSize, w = h * ratio;
    auto cut = [](float& lo, float& hi, float viewLo, float viewHi) {
        if (viewLo > viewHi) viewLo = viewHi = (viewLo + viewHi) * 0.5f;
        const float l = std::max(lo, viewLo), u = std::min(hi, viewHi);
        if (l <= u) lo = l, hi = u;
        else lo = viewLo, hi = viewHi;
    };
    // With the camera at x 0, a half-height of 9 and a 16:9 screen, w is 16 and an area of ±15 is
    // cut to ±14.8.
    cut(xLo, xHi, c.x - w + EYE_VIEW_MARGIN, c.x + w - EYE_VIEW_MARGIN);
    cut(yLo, yHi, c.y - h + EYE_VIEW_MARGIN, c.y + h * (1 - HUD_SHARE) - EYE_VIEW_MARGIN);
}

Routine OwlSuperPowerHandler::CreateEyes() {
    for (int i = 0; i < NumberOfEyes; ++i) {
        co_await Wait(Random::Range(0.2f, 1.f));
        float z = BlackBox ? BlackBox->transform().position().z + 1 : 1;
        float xLo = -MaxX, xHi = MaxX, yLo = MinY, yHi = MaxY;
        CutToView(xLo, xHi, yLo, yHi);
        Vector3 at{Random::Range(xLo, xHi), Random::Range(yLo, yHi), z};
        GameObject* eye = SpawnFrom(EvilEyeAnimationPref, at, &transform());
        // A failed spawn skips both push_backs, which keeps EyeList and StartingPoses the same
        // length and in step.
        if (!eye) continue;
        eye->transform.SetLocalScale(Vector3::one() * Random::Range(0.5f, 1.f));
        EyeList.push_back(eye);
        StartingPoses.push_back(at);
    }
}

Routine OwlSuperPowerHandler::EndPower() {
    const float D = duration, F = BlackBoxFadeDuration, A = EyeAttackDuration;
    // With D 10, F 1 and A 1.5 the attack starts at 7.5 s, the strike lands at 9 s and the end
    // comes at 10 s. When D is below F + A the wait is 0, and the night lasts F + A instead of D.
    co_await Wait(std::max(D - F - A, 0.f));

    // These are flight times counted from EyeAttackStartTime, not clock times: 0.5 to 1.5 s for A
    // 1.5. They are filled before EyesAttack lets Update read them.
    for (int i = 0; i < NumberOfEyes; ++i) AttackEndTimes.push_back(Random::Range(A / 3, A));
    EyesAttack = true;
    EyeAttackStartTime = Time::time;
    co_await Wait(A);

    EyesAttack = false;
    // The eyes only show the strike; the night deals its damage once, here.
    if (EggController* target = opponent.get()) {
        // The owl's side gets the credit; if its egg is gone, it is taken as the side opposite the
        // target's.
        bool byUser = AllMighty ? AllMighty->isUserEgg : !target->isUserEgg;
        PowerBlow::Strike(*target, Damage, {0, 0, 0}, byUser);
    }
    FadeBlackBox(BlackBox ? BlackBox->material().color : Color::Clear(), Color::Clear(), F);
    if (GameObject* deco = MoonAndSun.get()) GameObject::Destroy(deco);
    co_await Wait(F);

    // These hang under the eggs, not the handler, so destroying the handler would leave them
    // there.
    Pool::Recycle(MyEye.get());
    Pool::Recycle(OpponentEye.get());
    if (callbackWhenDone) callbackWhenDone();
    GameObject::Destroy(gameObject());
}

void OwlSuperPowerHandler::Update() {
    EggController* target = opponent.get();
    // A broken egg keeps no startled eyes floating where its shell was.
    if (target && target->isBroken())
        if (GameObject* eyes = OpponentEye.get()) {
            Pool::Recycle(eyes);
            // Cleared so that EndPower does not recycle the same eyes again.
            OpponentEye.reset();
        }
    if (!EyesAttack) {
        // The camera moves on while the eyes gather: they keep to the view.
        for (size_t i = 0; i < EyeList.size() && i < StartingPoses.size(); ++i) {
            GameObject* eye = EyeList[i].get();
            if (!eye) continue;
            float xLo = -1e9f, xHi = 1e9f, yLo = -1e9f, yHi = 1e9f;
            CutToView(xLo, xHi, yLo, yHi);
            Vector3 at = eye->transform.position();
            const Vector3 kept{Mathf::Clamp(at.x, xLo, xHi), Mathf::Clamp(at.y, yLo, yHi), at.z};
            if (kept.x != at.x || kept.y != at.y) {
                eye->transform.SetPosition(kept);
                // The flight starts from this pose, so without the update the eye would jump back
                // when the attack begins.
                StartingPoses[i] = kept;
            }
        }
        return;
    }
    const float now = Time::time;
    for (size_t i = 0; i < EyeList.size() && i < AttackEndTimes.size(); ++i) {
        GameObject* eye = EyeList[i].get();
        if (!eye) continue;
        // An eye with 1 s to fly is at t 0.4 after 0.4 s: from x -10 to an egg at x 5 it stands at
        // -4. The egg's position is read each frame, so the eye follows a moving target.
        float t = (now - EyeAttackStartTime) / AttackEndTimes[i];
        if (t < 1) {
            Vector3 start = StartingPoses[i];
            Vector3 end = target ? target->transform().position() : start;
            eye->transform.SetPosition({Mathf::LerpUnclamped(start.x, end.x, t), Mathf::LerpUnclamped(start.y, end.y, t),
                                        start.z});
            continue;
        }
        if (!SlashPref.empty())
            if (GameObject* slash = ParticleEffects::Spawn(SlashPref, eye->transform.position(), &transform(), false)) {
                slash->transform.SetRotationZ(static_cast<float>(Random::RangeInclusive(0, 359)));
                for (ParticleSystem* ps : slash->GetComponentsInChildren<ParticleSystem>(true))
                    ps->settings.sortingOrder = SlashSortingOrder;
                if (auto* ps = slash->GetComponent<ParticleSystem>()) ps->Play(true);
            }
        if (!SlashSound.empty()) Audio::PlayClipAtPoint(Audio::Clip(SlashSound), eye->transform.position());
        ++slashes_;
        GameObject::Destroy(eye);
        // Only the slot is emptied: the later eyes keep their indices and EyesShown still counts
        // this one.
        EyeList[i].reset();
    }
}

}  // namespace kav
