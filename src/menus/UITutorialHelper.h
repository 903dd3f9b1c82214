#pragma once
// UITutorialHelper: the guided first fight. It sits in every arena (made from
// TEMPLATE_NAME by the arena builder) and switches itself off at once unless
// the fight is the tutorial (TutorialManager::TutorialInAction).
//
// The steps, each shown by a pointing finger, a dark overlay that leaves
// bright only what to touch, and a short text:
//   tap right → jump → tap the opponent → attack → tap left → jump →
//   tap the opponent → attack → fire the super power → open the menu.
//
// Timeline (game seconds from the arena's load): the touch controller is
// paused at once; the round starts at 3.5 s; the finger appears at
// OPENING_DELAY. Phase changes wait JUMP_DELAY after a jump, ATTACK_DELAY
// after an attack and SUPER_DELAY after the super power.
//
// Touches count only the first touch, the frame it begins, while the finger
// is up: in ClickToJumpForward a touch on the right half of the screen, in
// ClickToJumpBack one on the left half; in ClickToAttack a touch within
// TOUCH_RADIUS canvas units of the opponent egg. Anything else is ignored.
//
// MenuPressed (the fight's pause, in any step, also before the finger has
// appeared) ends the tutorial for good: the opening is cancelled, the
// finger, overlay and text go, the touch controller is resumed and
// TutorialManager::TutorialDone runs. The pause question decides what
// follows (ExitToMainMenuHelper).
//
// Main thread only.

#include <cstdint>

#include "fight/MatchManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiLabel;
class UiSprite;
class UiWidget;

class UITutorialHelper : public Behaviour {
public:
    enum class TutorialPart : std::int32_t {
        ClickToJumpBack = 0,
        ClickToJumpForward = 1,
        ClickToAttack = 2,
        OnAttack = 3,
        UserSuperPower = 4,
        ClickToMenu = 5,
        Done = 6,
        ToAttack = 7,
    };

    static constexpr const char* TEMPLATE_NAME = MatchManager::TUTORIAL_TEMPLATE;
    /// The pooled finger pointer's template.
    static constexpr const char* TutorialGifResName = "TutorialTouchPref";
    static constexpr float OPENING_DELAY = 4.f;
    static constexpr float JUMP_DELAY = 1.f;
    static constexpr float ATTACK_DELAY = 2.f;
    static constexpr float SUPER_DELAY = 4.5f;
    /// A touch this close to the opponent egg (canvas units) attacks.
    static constexpr float TOUCH_RADIUS = 200.f;
    static constexpr float LARGE_FINGER_SCALE = 140.f;
    static constexpr float SMALL_FINGER_SCALE = 70.f;
    static constexpr float TARGET_MARGIN_LOW = 40.f;
    static constexpr float TARGET_MARGIN_HIGH = 20.f;
    // Where the finger and the text stand in the steps, canvas units.
    static constexpr Vector2 RIGHT_FINGER{250, -50}, RIGHT_LABEL{250, 100};
    static constexpr Vector2 LEFT_FINGER{-200, -50}, LEFT_LABEL{-250, 100};
    static constexpr Vector2 SUPER_LABEL{250, 120};
    static constexpr Vector2 MENU_FINGER{0, 266}, MENU_LABEL{0, 100};
    /// The hand reaches this many finger sizes beside the point it touches.
    static constexpr float HAND_ROOM = 0.8f;
    /// A point lower than this is pointed at from above.
    static constexpr float POINT_DOWN_BELOW = -170.f;
    /// The text's box keeps this far inside the screen's edges.
    static constexpr float LABEL_EDGE_MARGIN = 24.f;
    /// Where a hidden finger waits, off the top of the screen.
    static constexpr Vector2 HIDDEN_FINGER{-250, 500};
    /// The overlay's and the pointer's drawing depths: over the HUD, under
    /// the fight's pause button (so it stays bright) and the pointer over it.
    static constexpr int OVERLAY_DEPTH = 55;
    static constexpr int POINTER_DEPTH = 65;

    // ---- state ----
    TutorialPart phase = TutorialPart::ClickToJumpForward;
    bool firstAttack = true;
    /// The finger is mirrored (points from the right).
    bool inverted = false;
    bool LargeFingerMode = true;
    /// The opponent egg's point, canvas units (kept TARGET_MARGIN_LOW from
    /// the left and bottom edges, TARGET_MARGIN_HIGH from the others).
    Vector2 TargetPosition;

    // ---- references (set by Build; any may be empty) ----
    Ref<GameObject> ParentForPointer;
    /// The super power button the finger points at in the power step.
    Ref<UiWidget> PowerButtonSprite;
    /// The fight's pause button the finger points at in the menu step.
    Ref<UiWidget> MenuButtonSprite;

    // ---- spawned ----
    Ref<GameObject> FingerSprite;
    Ref<GameObject> BlackOut;
    Ref<UiLabel> TutorialLabel;

    /// Registers the helper's template, the finger's and the label's, and
    /// the art (idempotent).
    static void Register();

    /// The player paused the fight: the tutorial ends (see above).
    void MenuPressed();
    /// The player's super power was fired.
    void SuperButtonPressed();
    /// The delayed step change.
    void ChangePhase();

    /// The live helper of this arena (null outside the tutorial).
    static UITutorialHelper* Current();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowPointer();
    void HandleTouch(Vector2 canvasPoint);
    void PointAtOpponent();
    void HideFinger();
    void PlaceFinger(Vector2 at);
    void MoveFinger(Vector2 at);
    void ShowFingerLook();
    void PlaceLabel(Vector2 at);
    void SetText(const char* key);
    void ClearText();
    void InvertFinger(bool mirrored);
    void Jump(float screenPositionNormalized);
    void ScheduleChangePhase(float delay);
    void RemovePointer();
    class TutorialBlackOut* Overlay() const;
    void ResolveButtons();

    Ref<GameObject> overlayPanel_;
    bool pausedInput_ = false;
    bool pointsDown_ = false;
    /// Mirrored as drawn: `inverted`, unless the hand would leave the screen.
    bool mirrorShown_ = false;

    bool subscribed_ = false;
};

}  // namespace kav
