#pragma once
// SmoothFollow2D: the fight camera, on the object that carries the Camera.
// Once the round has started (`isMatchStarted`, set by the fight scene) and
// while it follows (`isTargetFollowing`, switched off by some powers), every
// frame it:
//   1. eases `smoothTime` from 0.5 toward 0.1 (2.8% of the way per frame);
//   2. zooms: wanted half-height = clamp(distance between the eggs × 0.25 + 4,
//      zoomlimitations.x + 4, zoomlimitations.y + 4), approached by the
//      fraction 3 × frame time;
//   3. moves toward the player's egg + `offsetPosition` with critically
//      damped smoothing over `smoothTime`, sideways and up only (the camera
//      keeps its depth, which the parallax layers measure from);
//   4. keeps the view inside the arena: for half-height z and screen ratio r,
//      x in [z·r − 20.8, 20.27 − z·r] and y in [z − 9.3, 29.3 − z].
// When the view is wider than the arena the sideways bounds cross; the
// camera then stays midway between them instead of jumping from one to the
// other. When it is taller, it rests on the arena's bottom (the sky goes on
// above the arena's top).
// While a super power runs and `frameBothEggs` is set (the power controller
// sets it as each power starts), the camera frames both eggs instead of the
// player's alone: it moves toward their midpoint + `FRAME_LIFT` and zooms out
// at least far enough to hold both with `FRAME_MARGIN` around them (within
// the same limits and bounds), so that what a power does to the other egg is
// on screen; eggs too far apart for the widest view keep the player's own in
// it, `FRAME_MARGIN` from the edges. When the power ends it goes back to
// following the player's egg.
// Throughout the round it also holds both eggs wholly inside the view, clear
// of the HUD's top row and above the bottom edge, and the player's egg out
// from under the super button (`KeepBothInView`, `ClearOfSuperButton`): the
// zoom opens as far as they need (as wide as the arena; as tall as an egg
// thrown high needs, the view then resting on the arena's floor with sky
// above it) and the camera's position is held where both fit, the player's
// egg first when they cannot — in Update and again in LateUpdate, after the
// frame's physics has moved the eggs, also while the follow is stopped.
// While the computer's owl or chameleon hides its egg, the player's alone is
// held. Where the eggs allow, the view eases back to the plain follow.
//
// Main thread only.

#include "fight/EggTemplates.h"
#include "fight/hud/FightHud.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentCache.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiCanvas.h"

namespace kav {

class Camera;

/// A rectangle: the camera's position bounds.
struct CameraRect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

class SmoothFollow2D : public Behaviour {
public:
    static constexpr float smoothTimeForStarting = 0.5f;
    static constexpr float smoothTimeInGame = 0.1f;
    static constexpr float ZOOM_BASE = 4.f;
    static constexpr float ZOOM_PER_DISTANCE = 0.25f;
    static constexpr float ZOOM_RATE = 3.f;
    // The arena's edges as the camera's bounds need them (world units).
    static constexpr float ARENA_BOTTOM = 9.3f;
    static constexpr float ARENA_TOP = 29.3f;
    static constexpr float ARENA_LOW_X = 20.8f;
    static constexpr float ARENA_HIGH_X = 20.27f;
    /// Framing both eggs during a power: room kept around them (world
    /// units; the top margin also clears the HUD's bars) and the lift of the
    /// view's centre above their midpoint.
    static constexpr Vector2 FRAME_MARGIN{2.5f, 3.5f};
    static constexpr float FRAME_LIFT = 2.f;
    /// Holding both eggs in view: room kept around each egg's centre (the
    /// reach of its turned outline and EGG_VIEW_ROOM more), the share of the view's
    /// half-height the HUD's top row covers, and the largest half-height the
    /// hold opens to (an egg kicked far above the other).
    static constexpr float EGG_VIEW_ROOM = 0.25f;
    static constexpr Vector2 EGG_VIEW_MARGIN{EggTemplates::EGG_HEIGHT / 2 + EGG_VIEW_ROOM,
                                             EggTemplates::EGG_HEIGHT / 2 + EGG_VIEW_ROOM};
    static constexpr float HUD_SHARE = 2 * FightHud::TOP_ROW_DEPTH / UiCanvas::HEIGHT;
    static constexpr float HOLD_ZOOM_LIMIT = 26.f;

    Ref<GameObject> target;    ///< what the camera follows: the player's egg
    Ref<GameObject> player;    ///< the player's egg
    Ref<GameObject> opponent;  ///< the opponent's egg
    /// Camera offset from the player's egg (content; its depth is not used).
    Vector3 offsetPosition{0, 3, 0};
    /// x: smallest, y: largest zoom allowance (added to the base half-height 4).
    Vector2 zoomlimitations{0, 6};
    /// The camera's position bounds of the last frame.
    CameraRect zoomlimitationsortho;
    float smoothTime = smoothTimeForStarting;
    Vector3 velocity{0, 0, 0};
    float screensizeratio = 16.f / 9.f;
    float dist = 0;
    bool isMatchStarted = false;
    bool isTargetFollowing = true;
    /// Frame both eggs while a super power runs (see above).
    bool frameBothEggs = false;

    void StartFollowTarget() { isTargetFollowing = true; }
    void StopFollowTarget() { isTargetFollowing = false; }
    /// A new endless opponent arrived: follow the zoom to it.
    void HandleNewEndlessOpponent();
    void CameraFadeIn() {}
    void CameraFadeOut() {}

    /// The zoom wanted for two eggs `distance` apart with these limits.
    static float WantedZoom(float distance, Vector2 zoomLimits);
    /// The camera's position bounds for half-height `zoom` and screen `ratio`.
    static CameraRect BoundsFor(float zoom, float ratio);
    /// The same while holding the eggs in view: what the HUD's top row
    /// covers may show the sky above the arena's top.
    static CameraRect HoldBounds(float zoom, float ratio);
    /// The smallest half-height that holds points `a` and `b` with the
    /// framing margins on a screen of `ratio`.
    static float ZoomToFrame(Vector3 a, Vector3 b, float ratio);
    /// The smallest half-height that holds both eggs with EGG_VIEW_MARGIN
    /// and the HUD's share kept clear.
    static float ZoomToKeepInView(Vector3 a, Vector3 b, float ratio);
    /// The camera position nearest `p` that holds `mine` and `theirs` inside
    /// a view of half-height `zoom` (the player's egg `mine` alone when both
    /// cannot fit), within `arena` (which wins: the view never shows past
    /// the arena).
    static Vector3 KeepBothInView(Vector3 p, Vector3 mine, Vector3 theirs, float zoom, float ratio,
                                  const CameraRect& arena);
    /// Moves `p` to the camera position nearest it (within `arena`, both
    /// eggs kept inside the view as KeepBothInView does) at which the
    /// player's egg `mine` is not under the super button, and says whether
    /// there was one; `p` stays as it is when the egg is clear of the button
    /// there already (true) or when no such position exists (false).
    static bool ClearOfSuperButton(Vector3& p, Vector3 mine, Vector3 theirs, float zoom, float ratio,
                                   const CameraRect& arena);
    /// Both eggs are being held in view now.
    bool HoldingBothEggs() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void FindEggs();
    void ReadScreenRatio();
    /// The widest half-height while holding both eggs in view.
    float HoldZoomLimit() const;
    /// The half-height holding both eggs needs (within HoldZoomLimit).
    float HoldZoom(Vector3 mine, Vector3 theirs) const;
    /// Opens the zoom as far as holding both eggs needs.
    void OpenZoomToHold(Camera& cam, Vector3 mine, Vector3 theirs);
    /// The egg held in view beside the player's: the opponent's, or the
    /// player's own again while the opponent's is hidden or missing.
    GameObject* HeldOtherEgg() const;
    /// Moves the camera where both eggs are inside its view (KeepBothInView).
    void HoldEggsInView();
    bool FramingBothEggs() const;
    ComponentCache<Camera> camera_;  // the camera on this object, asked for every frame
};

}  // namespace kav
