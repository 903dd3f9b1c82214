#pragma once
// OwlSuperPowerHandler: the owl's night, one per use of the power. It lays
// the darkness (`BlackBox`) over the arena, puts evil eyes on the owl egg and
// startled eyes on its opponent, brings `NumberOfEyes` glowing eyes out of
// the dark one by one, and near the end sends them flying at the opponent;
// when the attack is over the opponent takes `Damage` once (the eyes only
// show the strike), the night fades and the handler destroys itself after
// running its callback.
//
// Timeline, with D the power's duration, F = BlackBoxFadeDuration and
// A = EyeAttackDuration (D − F − A must not be negative):
//   0          darkness fades in over F, eyes begin to appear
//   D − F − A  the eyes fly at the opponent, each in a time of A/3 … A
//   D − F      the strike; darkness fades out over F
//   D          eyes removed, callback, handler destroyed
//
// The handler stands at the world origin, so the eyes' area (x in ±MaxX, y
// in MinY … MaxY) is in arena coordinates. It is cut to what the camera
// shows when an eye appears, below the HUD's bars and EYE_VIEW_MARGIN from
// the edges, so no eye sits under the bars or off the screen. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "fight/SmoothFollow2D.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;
class GameObject;
class MeshRenderer;

class OwlSuperPowerHandler : public Behaviour {
public:
    /// Where the eyes sit on an egg (local to the egg), and their size.
    static constexpr Vector3 EGG_EYE_POSITION{0, 0.45f, 10};
    static constexpr float EGG_EYE_SCALE = 0.6f;

    Ref<EggController> AllMighty;
    std::vector<float> AttackEndTimes;
    Ref<MeshRenderer> BlackBox;
    // ---- set on the handler template ----
    float BlackBoxFadeDuration = 1;
    float Damage = 24;
    /// Template names of the eyes and the slash.
    std::string EvilEyeAnimationPref;
    float EyeAttackDuration = 1.5f;
    float EyeAttackStartTime = 0;
    /// Eyes in the dark; an entry is empty once its eye has struck.
    std::vector<Ref<GameObject>> EyeList;
    bool EyesAttack = false;
    std::string FunnyEyeAnimationPref;
    float MaxX = 15, MaxY = 3.5f, MinY = -6.5f;
    /// Room kept between an eye and the view's edges (world units), and the
    /// share of the view's half-height the HUD's bars cover at the top.
    static constexpr float EYE_VIEW_MARGIN = 1.2f;
    static constexpr float HUD_SHARE = SmoothFollow2D::HUD_SHARE;
    Ref<GameObject> MoonAndSun;
    Ref<GameObject> MyEye;
    int NumberOfEyes = 10;
    Ref<GameObject> OpponentEye;
    std::string SlashPref;
    /// Clips: as the night falls, and with each eye's slash.
    std::string NightSound = "powers/owl_power";
    std::string SlashSound = "powers/owl_slash";
    /// The slash draws over the darkness.
    int SlashSortingOrder = 205;
    std::vector<Vector3> StartingPoses;
    std::function<void()> callbackWhenDone;
    float duration = 10;
    Ref<EggController> opponent;

    /// Starts the night for the owl egg against `opponentBody`; `callback`
    /// runs when the handler has finished.
    void Init(EggController* allMighty, EggController* opponentBody, float durationOfPower,
              std::function<void()> callback);

    /// Eyes that have appeared in the dark (struck ones included).
    int EyesShown() const { return static_cast<int>(EyeList.size()); }
    /// Eyes still in the dark (not yet struck).
    int EyesLeft() const;
    int SlashesShown() const { return slashes_; }

protected:
    void Update() override;

private:
    Routine CreateEyes();
    Routine EndPower();
    void FadeBlackBox(Color from, Color to, float time);
    GameObject* SpawnEggEye(const std::string& templateName, EggController* egg);
    /// Cuts an area (world units) to the camera's view (see above).
    static void CutToView(float& xLo, float& xHi, float& yLo, float& yHi);

    Color blackBoxColor_;
    int slashes_ = 0;
};

}  // namespace kav
