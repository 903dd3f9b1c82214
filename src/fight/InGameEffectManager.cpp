/*
 * Runs the fight's visual feedback: game speed, bar shakes, bar-full effects and speed lines. The
 * static entries forward to the live manager. Slow motion is only requested through a flag; Update
 * then moves the speed frame by frame, a second flag marking the climb back. Speed lines are built
 * from one hidden object and kept in a list with one shared tint, until the stop coroutine fades
 * and destroys whatever the list holds.
 */
#include "fight/InGameEffectManager.h"

#include "core/FightFacts.h"

#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

float InGameEffectManager::InitialFixedDeltaTime = 0.02f;

namespace {
// A scene without the effects (a test arena) fights on without them.
InGameEffectManager* Live() { return Singleton<InGameEffectManager>::TryInstance(); }

constexpr float LINE_LENGTH = 6.f;
const Color LINE_TINT = Color::White().WithAlpha(0.3f);
const Color LINE_TINT_GONE = Color::White().WithAlpha(0.f);
}  // namespace

void InGameEffectManager::startSlowMotionEffect() {
    if (auto* m = Live()) m->StartSlowMotion();
}
void InGameEffectManager::shakeVersusBarUser() {
    if (auto* m = Live()) m->ShakeVersusBarUser();
}
void InGameEffectManager::shakeVersusBarOpponent() {
    if (auto* m = Live()) m->ShakeVersusBarOpponent();
}
void InGameEffectManager::shakeHardVersusBar() {
    if (auto* m = Live()) m->ShakeHardVersusBar();
}
void InGameEffectManager::setActiveSuperBarFullEffectUser(bool isActive) {
    if (auto* m = Live()) m->SetActiveSuperBarFullEffectUser(isActive);
}
void InGameEffectManager::setActiveSuperBarFullEffectOpponent(bool isActive) {
    if (auto* m = Live()) m->SetActiveSuperBarFullEffectOpponent(isActive);
}
void InGameEffectManager::makeSuperBonusLineEffect(float angleRotation, float delayTime) {
    if (auto* m = Live()) m->MakeSuperBonusLineEffect(angleRotation, delayTime);
}
void InGameEffectManager::makeSuperBonusLineEffectStop() {
    if (auto* m = Live()) m->MakeSuperBonusLineEffectStop();
}

void InGameEffectManager::Start() {
    ApplyGameSpeed(INITIAL_TIMESCALE);
    // Start takes whatever step is current as the normal one, so OnDestroy has to restore it;
    // otherwise the next arena would treat a shortened step as its base.
    InitialFixedDeltaTime = Time::fixedDeltaTime;
    SetActiveSuperBarFullEffectUser(false);
    SetActiveSuperBarFullEffectOpponent(false);
    if (GameObject* line = lineObject.get()) line->SetActive(false);
}

void InGameEffectManager::OnDestroy() {
    // Leaving the arena in the middle of the slow motion must not leave the
    // shortened physics step behind for the next scene.
    if (isSlowMotionEffect || isSlowMotionEffectFinished) {
        Time::timeScale = INITIAL_TIMESCALE;
        Time::fixedDeltaTime = InitialFixedDeltaTime;
    }
}

void InGameEffectManager::ApplyGameSpeed(float speed) { Time::timeScale = speed; }

// Update tests this flag before the climb's, so a request made while the speed is climbing back
// turns it downward again from its present value.
void InGameEffectManager::StartSlowMotion() { isSlowMotionEffect = true; }

void InGameEffectManager::Update() {
    // The pause owns the speed until it answers; the slow motion resumes from there.
    if (FightFacts::GamePaused) return;
    float speed = Time::timeScale;
    if (isSlowMotionEffect) {
        // deltaTime is game time and shrinks along with the speed, so the fall eases out in real
        // time. From 1.2 to 0.2 it takes 1.0 / 2.8, about 0.36 s of game time, but about 0.64 s of
        // real time.
        speed -= Time::deltaTime * multiplierToSlowMotion;
        if (speed <= SLOWMOTION_TIMESCALE) {
            // The floor must stay above zero: at speed 0 no game time would pass, and the climb,
            // which is fed by deltaTime, could never start.
            speed = SLOWMOTION_TIMESCALE;
            isSlowMotionEffect = false;
            isSlowMotionEffectFinished = true;
        }
    } else if (isSlowMotionEffectFinished) {
        speed += Time::deltaTime * multiplierFromSlowMotion;
        if (speed >= INITIAL_TIMESCALE) {
            speed = INITIAL_TIMESCALE;
            isSlowMotionEffectFinished = false;
        }
    } else {
        // With no slow motion running, neither the speed nor the physics step is written, so a
        // speed set elsewhere is left alone.
        return;
    }
    ApplyGameSpeed(speed);
    // Worked out from the step at scene start and not from the last one, so rounding does not
    // build up over the frames. With a step of 0.02, speed 0.2 gives 0.02 × 0.2 / 1.2, about
    // 0.0033.
    Time::fixedDeltaTime = InitialFixedDeltaTime * speed / INITIAL_TIMESCALE;
}

// A shake still running is finished first: a shake ends where it began, and
// one started from the middle of another would leave the bar askew.
void InGameEffectManager::ShakeVersusBarUser() {
    GameObject* bar = versusBarLeft.get();
    if (!bar) return;
    shakeLeft_.Kill(true);
    shakeLeft_ = Tweens::ShakeRotation(bar, 0.7f, {0, 0, 2});
}

void InGameEffectManager::ShakeVersusBarOpponent() {
    GameObject* bar = versusBarRight.get();
    if (!bar) return;
    shakeRight_.Kill(true);
    shakeRight_ = Tweens::ShakeRotation(bar, 0.7f, {0, 0, 2});
}

void InGameEffectManager::ShakeHardVersusBar() {
    GameObject* bar = versusBarAll.get();
    if (!bar) return;
    shakeAll_.Kill(true);
    // This shake has its own handle and moves the position, so it neither finishes nor replaces a
    // rotation shake running on either half.
    shakeAll_ = Tweens::ShakePosition(bar, 0.8f, {0, 0.3f, 0});
}

void InGameEffectManager::SetActiveSuperBarFullEffectUser(bool isActive) {
    if (GameObject* e = effectSuperBarFullUser.get()) e->SetActive(isActive);
}

void InGameEffectManager::SetActiveSuperBarFullEffectOpponent(bool isActive) {
    if (GameObject* e = effectSuperBarFullOpponent.get()) e->SetActive(isActive);
}

// The two ranges differ by one full turn, so the direction runs on smoothly past −90: −30 gives
// 120, −90 gives 180, and −91 gives 541, which points the same way as 181.
float InGameEffectManager::MapSuperBonusLineAngle(float angle) {
    if (angle <= 0 && angle >= -90) return 90 - angle;
    if (angle < -90 && angle >= -180) return 450 - angle;
    Log::Error("Error on angle {}", angle);
    return angle;
}

// Each line carries its own material colour, so changing the shared tint shows only after this has
// copied it to them. Lines already gone are skipped.
void InGameEffectManager::TintLines() {
    for (auto& ref : lineOnjectList)
        if (GameObject* line = ref.get())
            if (auto* r = line->GetComponent<MeshRenderer>()) r->material().color = materialSuperBonusLine.color;
}

void InGameEffectManager::MakeSuperBonusLineEffect(float angleRotation, float delayTime) {
    GameObject* proto = lineObject.get();
    const MeshRenderer* protoRenderer = proto ? proto->GetComponentInChildren<MeshRenderer>(true) : nullptr;
    // This test also covers a missing prototype, because the renderer is null then too; the code
    // below can use both.
    if (!protoRenderer) {
        Log::Warn("InGameEffectManager: no speed line to copy; no speed lines");
        return;
    }
    // An earlier fade leaves the shared tint at alpha 0, so it is set again before new lines copy
    // it.
    materialSuperBonusLine.color = LINE_TINT;
    const float mapped = MapSuperBonusLineAngle(angleRotation);
    Transform* parent = proto->transform.parent();
    const Vector3 base = proto->transform.localPosition();
    const float height = proto->transform.localScale().z;
    for (int i = 0; i < SUPER_BONUS_LINE_COUNT; ++i) {
        const float step = Random::Range(0.8f, 1.2f) * static_cast<float>(i);
        // Odd lines to the right of the screen (world −x), even ones to the left.
        const float dx = (i % 2 == 1) ? -step : step;
        GameObject* line = parent ? GameObject::Create("SuperBonusLine", parent) : GameObject::Create("SuperBonusLine");
        line->transform.SetLocalPosition(base + Vector3{dx, 0, 0});
        line->transform.SetLocalEulerAngles({0, 0, mapped});
        const float thickness = Random::Range(0.05f, 0.3f);
        // The line starts with no length along y, so it stays unseen through its delay until the
        // tween below stretches it.
        line->transform.SetLocalScale({thickness, 0, height});
        auto* r = line->AddComponent<MeshRenderer>();
        r->shape = protoRenderer->shape;
        r->size = protoRenderer->size;
        r->sortingOrder = protoRenderer->sortingOrder;
        r->material() = protoRenderer->material();
        r->material().color = materialSuperBonusLine.color;
        // Delay and duration are drawn per line, so the lines shoot out unevenly. The last one is
        // full at most 2 + 1.2 = 3.2 s after delayTime.
        Tweens::Scale(line, {thickness, LINE_LENGTH, height}, Random::Range(0.6f, 1.2f))
            .SetDelay(delayTime + Random::Range(0.f, 2.f));
        lineOnjectList.push_back(Ref<GameObject>(line));
    }
}

void InGameEffectManager::MakeSuperBonusLineEffectStop() { StartCoroutine(FadeOutLines()); }

Routine InGameEffectManager::FadeOutLines() {
    co_await Wait(0.3f);
    // A per-frame blend over half a second of frame time, as the lines were
    // always faded; then the exact end value, so nothing is left half-seen.
    float elapsed = 0;
    while (elapsed < 0.5f) {
        // Each frame takes away 15% of the remaining alpha: 0.3, 0.255, 0.217 and so on. The
        // result depends on the number of frames; at 0.02 s a frame about 25 of them leave roughly
        // 0.005, which the exact end value then removes.
        materialSuperBonusLine.color = Color::Lerp(materialSuperBonusLine.color, LINE_TINT_GONE, 0.15f);
        TintLines();
        elapsed += Time::deltaTime;
        co_await NextFrame();
    }
    materialSuperBonusLine.color = LINE_TINT_GONE;
    TintLines();
    for (auto& ref : lineOnjectList)
        if (GameObject* line = ref.get()) GameObject::Destroy(line);
    lineOnjectList.clear();
}

}  // namespace kav
