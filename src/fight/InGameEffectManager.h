#pragma once
// InGameEffectManager: one per arena scene. It sets the fight's game speed
// (1.2 times real time) and runs the knock-out slow motion, shakes the HUD's
// versus bar on hits, shows each side's bar-full effect and draws the speed
// lines of the chicken power.
//
// Slow motion: startSlowMotionEffect makes the game speed fall by 2.8 per
// second of game time down to 0.2, then climb back by 1 per second to 1.2.
// The physics step follows the speed (step = step at scene start × speed /
// 1.2), so the number of physics steps per real second stays the same.
//
// Static entries act on the live manager (found through Singleton) and do
// nothing without one. Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"
#include "platform/render/Material.h"

namespace kav {

class InGameEffectManager : public Behaviour {
public:
    static constexpr float INITIAL_TIMESCALE = 1.2f;
    static constexpr float SLOWMOTION_TIMESCALE = 0.2f;
    static constexpr float multiplierToSlowMotion = 2.8f;
    static constexpr float multiplierFromSlowMotion = 1.f;
    /// Number of speed lines made by makeSuperBonusLineEffect.
    static constexpr int SUPER_BONUS_LINE_COUNT = 40;

    /// The physics step length found at scene start (process-wide).
    static float InitialFixedDeltaTime;

    bool isSlowMotionEffect = false;
    bool isSlowMotionEffectFinished = false;

    // Scene content (any may be missing).
    Ref<GameObject> versusBarLeft;   ///< the player's half of the versus bar
    Ref<GameObject> versusBarRight;  ///< the opponent's half
    Ref<GameObject> versusBarAll;
    Ref<GameObject> effectSuperBarFullUser;
    Ref<GameObject> effectSuperBarFullOpponent;
    /// One speed line, kept hidden: each line made is a copy of its
    /// MeshRenderer (long along its local y) under the same parent, next to it.
    Ref<GameObject> lineObject;
    /// The speed lines' shared look; its colour is the tint they all wear.
    Material materialSuperBonusLine;
    std::vector<Ref<GameObject>> lineOnjectList;

    // Static forms act on the live manager.
    static void startSlowMotionEffect();
    static void shakeVersusBarUser();
    static void shakeVersusBarOpponent();
    static void shakeHardVersusBar();
    static void setActiveSuperBarFullEffectUser(bool isActive);
    static void setActiveSuperBarFullEffectOpponent(bool isActive);
    static void makeSuperBonusLineEffect(float angleRotation, float delayTime);
    static void makeSuperBonusLineEffectStop();

    /// The speed-line rotation for the chicken power's angle: 0 … −90 gives
    /// 90 − angle, below −90 down to −180 gives 450 − angle; any other angle
    /// is logged as "Error on angle <value>" and used unchanged.
    static float MapSuperBonusLineAngle(float angleRotation);

    void StartSlowMotion();
    void ShakeVersusBarUser();
    void ShakeVersusBarOpponent();
    void ShakeHardVersusBar();
    void SetActiveSuperBarFullEffectUser(bool isActive);
    void SetActiveSuperBarFullEffectOpponent(bool isActive);
    void MakeSuperBonusLineEffect(float angleRotation, float delayTime);
    void MakeSuperBonusLineEffectStop();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyGameSpeed(float speed);
    void TintLines();
    Routine FadeOutLines();

    TweenHandle shakeLeft_, shakeRight_, shakeAll_;
};

}  // namespace kav
