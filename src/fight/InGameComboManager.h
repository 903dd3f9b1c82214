#pragma once
// InGameComboManager: one per arena scene. It counts each side's run of
// consecutive hits (a combo), shows the combo text over each side and decides
// how much every hit adds to the two super bars (through the hub's
// SuperBarFill… events, which each egg turns into bar fill).
//
// Index 0 of every per-side array is the player's side (hits the player's egg
// deals), index 1 the computer's side.
//
// Rules of a hit (the player's; the computer's is the same with the sides
// swapped):
//   - a hit by the other side, or a hit 1.5 s or more after the side's last
//     one, starts a new combo;
//   - the combo's countdown is 1.5 s less 0.05 s per hit already in it; when
//     it runs out the combo ends and the struck egg's red bar catches up;
//   - the n-th hit (n ≥ 2) fills the hitter's bar by the table value for n;
//     every hit fills the struck side's bar by twice that;
//   - while a super power runs hits do not count, the struck side gets
//     nothing and the computer's combo fills nothing either.
//
// Static entries act on the live manager and do nothing without one.
// Main thread only.

#include <array>

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Tween.h"

namespace kav {

class InGameComboManager : public Behaviour {
public:
    static constexpr float TIME_COMBO_REMAINING = 1.5f;
    static constexpr float TIME_COMBO_DECREMENT = 0.05f;
    static constexpr float SUPERBAR_FILL_HIT1 = 0.01f;
    static constexpr float SUPERBAR_FILL_HIT2 = 0.03f;
    static constexpr float SUPERBAR_FILL_HIT3 = 0.05f;
    static constexpr float SUPERBAR_FILL_HIT4 = 0.07f;
    static constexpr float SUPERBAR_FILL_HIT5 = 0.09f;
    static constexpr float SUPERBAR_FILL_HIT6 = 0.11f;
    static constexpr float SUPERBAR_FILL_HIT7 = 0.13f;
    static constexpr float SUPERBAR_FILL_HIT8 = 0.15f;
    static constexpr float SUPERBAR_FILL_HIT9 = 0.17f;
    static constexpr float SUPERBAR_FILL_HIT10 = 0.19f;
    static constexpr float SUPERBAR_FILL_HIT10Upper = 0.21f;
    static constexpr float SUPERBAR_FILL_HITTAKEN_PERCENT = 2.0f;
    /// Defined for the record; a head block fills nothing.
    static constexpr float SUPERBAR_FILL_HEADBLOCK = 0.01f;

    /// Seconds a combo text waits, and then takes, to fade out when its combo ends.
    static constexpr float TEXT_FADE_DELAY = 0.3f;
    static constexpr float TEXT_FADE_TIME = 0.3f;
    /// The localisation key of the combo text.
    static constexpr const char* COMBO_KEY = "Combo";
    /// Seconds between two head-block texts of the announcer.
    static constexpr float HEAD_BLOCK_TEXT_INTERVAL = 10.f;

    /// Raised on every head block of the player's egg (the objective tracker listens).
    static GameEvent HeadBlock;

    /// The live manager, or null.
    static InGameComboManager* instance();

    std::array<int, 2> numberOfHit{0, 0};
    std::array<float, 2> timeAtHit{0, 0};
    std::array<float, 2> timeForComboRemaining{TIME_COMBO_REMAINING, TIME_COMBO_REMAINING};
    std::array<float, 2> timeAtHitRemaining{0, 0};
    bool isUserHit = false;
    bool isOpponentHit = false;
    /// When the announcer last showed the head-block text (none yet: far past).
    float LastHeadBlockTextTime = -1e9f;

    /// The combo texts over each side: objects with a TextMesh (scene content).
    Ref<GameObject> textComboUser;
    Ref<GameObject> textComboOpponent;
    /// The colour a combo text settles to after it pops up.
    Color colorCombo = Color::Bytes(255, 214, 64);

    /// Fill for the n-th hit of a combo: the table for 1 … 10, 0.21 from 11, 0 below 1.
    static float GetComboPercentByHitNumber(int n);
    /// What the struck side gets for the n-th hit: twice the hitter's fill.
    static float GetComboPercentByTakenHitNumber(int n);

    /// The player's egg struck the computer's (contacts and power objects).
    static void hitByUser();
    /// The computer's egg struck the player's.
    static void hitByOpponent();
    /// The player's egg met the other egg head to head.
    static void hitHeadBlock();

    /// Builds the manager with its two combo texts in the active scene: the
    /// player's text at `userTextPosition`, the computer's at
    /// `opponentTextPosition` (world units, children of `parent` when given).
    static InGameComboManager* Create(Vector3 userTextPosition, Vector3 opponentTextPosition,
                                      Transform* parent = nullptr);
    /// As above, under a camera: the positions are camera-local at the
    /// orthographic half-height `referenceZoom`, and the texts keep their
    /// place and size on the screen as the camera zooms (they sit between the
    /// announcer's line and the eggs at every zoom, never over the HUD).
    static InGameComboManager* CreateOnCamera(Vector3 userTextPosition, Vector3 opponentTextPosition,
                                              GameObject& camera, float referenceZoom);

    /// The object holding both texts when they ride on a camera.
    Ref<GameObject> textHolder;
    /// The camera half-height the holder's layout is made for (0: none).
    float referenceZoom = 0;

    ~InGameComboManager() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum Side { USER = 0, OPPONENT = 1 };
    void Hit(Side side);
    void HeadBlockHit();
    void ResetSide(Side side);
    void ShowCombo(Side side);
    void CountDown(Side side, float deltaTime);
    GameObject* TextOf(Side side) const;

    std::array<Vector3, 2> textScale_{Vector3::one(), Vector3::one()};
};

}  // namespace kav
