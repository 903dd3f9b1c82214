#pragma once
// AutoPlayer: plays the player's egg the way a person at the screen does —
// by tapping. It is a developer's tool for simulations and balance runs, and
// builds no rule of the game: it never moves an egg or calls the fight; it
// only looks at what a player sees and puts taps into the input layer, where
// the player's touch input (InputEggController) and the HUD's super button
// take them as they take a finger.
//
// What it looks at, each frame: where both eggs are in the arena as the
// fight camera shows them, how fast they move, where the floor is (the
// lowest its egg comes to rest), and whether the HUD's super button is lit.
// What it does: a tap toward the other egg's side as soon as its egg is back
// on the floor (a dive jump, leaning so that the jump tops out a little short
// of the other egg, or straight up under an egg above it), a tap along the
// line to where the other egg will be while its egg is above it, right over
// it or falling back (the kick aims at the finger), an early jump or kick
// when the other egg comes flying at it, and a tap on the super button when
// it lights up — then, for a few seconds, taps at the other egg, which is
// what the snake, parrot, duck and eagle powers want of a finger. It
// remembers its own taps, as a person does, to know whether the next tap is
// a dive or a kick; it learns its jump's speed and the fall by watching; and
// it gives up on a plan that the screen does not bear out.
//
// Skill: every decision waits `reactionDelay` seconds of real time before its
// tap lands (a person sees, then acts; game time runs faster in a fight),
// every kick is off its line by up to `aimNoise` (see Skill), and
// with probability `misjudgeChance` a decision is simply wrong (a dive to a
// random side, a kick at a random spot or at the wrong moment).
//
// Lifetime: the host (a simulation run) puts it on an object that survives
// scene loads; it finds the fight anew whenever an arena scene is loaded and
// sits still where there is none. `input` must be set before the first frame
// and outlive the object (the host owns both). Its randomness is its own,
// seeded by `seed`, so that a run repeats exactly and the player's choices
// do not shift the game's own random draws. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class ScriptedInput;
class UiButton;

class AutoPlayer : public Behaviour {
public:
    struct Skill {
        /// Real seconds from seeing a chance to the tap landing.
        float reactionDelay = 0.25f;
        /// Largest miss of a kick, as a fraction of the screen height at half
        /// a screen's distance (the kick's direction is off by up to
        /// 2 × aimNoise radians).
        float aimNoise = 0.06f;
        /// Chance (0..1) that a decision is a wrong one.
        float misjudgeChance = 0.12f;

        /// Skill from one number: 0 a beginner, 0.5 an ordinary player, 1 an
        /// expert (values in between blend; outside 0..1 are clamped).
        static Skill ForLevel(float level);
    };

    /// What the player believes its egg is doing (its own taps, as seen).
    enum class Plan {
        Waiting,  ///< waiting for the egg to settle before the next dive
        Dived,    ///< a dive tap was made; a kick tap comes next
        Kicked,   ///< a kick tap was made; waiting for a contact or a landing
    };

    // ---- set by the host before the first frame ----
    Skill skill;
    /// Where the taps go; owned by the host.
    ScriptedInput* input = nullptr;
    uint64_t seed = 1;
    /// The buttons that lead on after a match, by widget name, best first:
    /// while no round runs, the player taps the first it can every
    /// AFTER_MATCH_RETRY_SECONDS, the next one when the screen is still up.
    /// Empty (the simulation): the screens after a match are left alone.
    std::vector<std::string> afterMatchButtons;
    /// In a two-player match: which player it is (0 the player's side, 1 the
    /// opponent's) — its egg, its super button, and its taps land in that
    /// player's half of the screen, which stands for the whole screen
    /// (MultiInputEggController). −1: the one-player fight, whole screen.
    int twoPlayerSide = -1;

    // ---- what it did (reports and tests) ----
    int divesTapped = 0;
    int kicksTapped = 0;
    int superTaps = 0;
    int powerTaps = 0;
    int misjudged = 0;
    Plan plan() const { return plan_; }

    /// The HUD's super button, found by the name its object carries (player
    /// two's in a two-player match: SECOND_SUPER_BUTTON_NAME).
    static constexpr const char* SUPER_BUTTON_NAME = "SuperButton";
    static constexpr const char* SECOND_SUPER_BUTTON_NAME = "SuperButton2";
    // Distances and speeds are in world units as the screen shows them (an
    // egg is about two units tall), times in game seconds unless named real.
    /// Seconds an egg slow off the floor (on the other egg, held by a power)
    /// must stay so before it counts as settled.
    static constexpr float REST_SECONDS = 0.6f;
    /// Below this speed (units per second) an egg looks still.
    static constexpr float SETTLE_SPEED = 1.5f;
    /// Within this height above the lowest the egg has been, it is on the floor.
    static constexpr float FLOOR_MARGIN = 0.35f;
    /// A change of velocity this large in one frame (units per second) is a
    /// bump: the egg touched something.
    static constexpr float BUMP_SPEED_CHANGE = 6.f;
    /// A plan that the screen has not borne out after this many seconds is dropped.
    static constexpr float PLAN_TIMEOUT = 2.5f;
    /// Real seconds between two taps on the buttons after a match.
    static constexpr float AFTER_MATCH_RETRY_SECONDS = 1.f;
    /// Real seconds between two presses of the super button.
    static constexpr float SUPER_RETRY_SECONDS = 1.f;
    /// After pressing the super button the player taps at the other egg for
    /// this long: some powers strike, fire or send ducks where the finger is.
    static constexpr float POWER_PLAY_SECONDS = 8.f;
    /// What the player expects of a dive before it has seen one: its speed
    /// (units per second) and the fall (units per second squared).
    static constexpr float FIRST_GUESS_JUMP_SPEED = 14.f;
    static constexpr float FIRST_GUESS_GRAVITY = 22.f;

protected:
    void Update() override;

private:
    /// One look at the screen, in world units through the fight camera.
    struct Sight {
        bool valid = false;
        Vector2 me, foe;                  ///< the eggs' centres
        Vector2 myVelocity, foeVelocity;  ///< units per game second
        float myTilt = 0, foeTilt = 0;    ///< degrees, 0 upright, 90 head to the screen's right
        float unitPixels = 1;             ///< one world unit on the screen, pixels
        float screenRight = -1;           ///< world x of the screen's right: −1 (the fight camera is mirrored)
    };
    struct PendingTap {
        bool active = false;
        double at = 0;  ///< real seconds (unscaled time)
        float x = 0, y = 0;  ///< fractions of the screen, x from the left, y from the bottom
        enum class Kind { Dive, Kick, Super, Power } kind = Kind::Dive;
    };

    Sight Look();
    void PressAfterMatchButton();
    void Learn(const Sight& sight);
    void Think(const Sight& sight);
    void PlanDive(const Sight& sight);
    void PlanKick(const Sight& sight);
    void Schedule(PendingTap::Kind kind, float x, float y);
    void LandPendingTap();
    bool SuperButtonLit(Vector2& screenFraction);
    Vector2 ToScreenFraction(Vector2 world) const;
    void ForgetFight();

    float Uniform(float lo, float hi);
    bool Chance(float p);

    Plan plan_ = Plan::Waiting;
    float planSince_ = 0;       ///< game time the plan began
    float slowSince_ = -1;      ///< game time the egg became slow (−1: moving)
    bool roseSinceDive_ = false;
    bool superWaiting_ = false; ///< the button is lit and the player means to press it
    float superLitSince_ = 0;
    float powerUntil_ = -1;        ///< game time the taps for a power stop
    double nextPowerTap_ = 0;      ///< real seconds
    PendingTap pending_;
    double lastSuperTap_ = -100;
    Vector2 lastMe_, lastFoe_, lastMyVelocity_;
    float lastLookTime_ = -1;
    /// The after-match button to try next, and when (real seconds).
    std::size_t afterMatchNext_ = 0;
    float afterMatchTapAt_ = 0;
    // What the player has learnt of the fight by watching it.
    float floorY_ = 1e9f;
    float jumpSpeed_ = FIRST_GUESS_JUMP_SPEED;
    float gravity_ = FIRST_GUESS_GRAVITY;
    bool measureTakeOff_ = false;
    Ref<GameObject> myEgg_, foeEgg_;
    Ref<UiButton> superButton_;
    float nextButtonSearch_ = 0;
    uint64_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace kav
