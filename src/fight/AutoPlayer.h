#pragma once
// AutoPlayer: plays the player's egg the way a person at the screen does —
// by tapping. It is a developer's tool for simulations and balance runs, and
// builds no rule of the game: it never moves an egg or calls the fight; it
// only looks at what a player sees and puts taps into the input layer, where
// the player's touch input (InputEggController) and the HUD's super button
// take them as they take a finger.
//
// What it looks at, each frame: where both eggs are on the screen and how
// they are turned (through the fight camera), how fast they move there, and
// whether the HUD's super button is lit. What it does: a tap toward the
// other egg's side when its egg has settled (a dive jump), a tap at the
// other egg while its egg is above it (the kick aims at the finger), and a
// tap on the super button when the button lights up. It remembers its own
// taps, as a person does, to know whether the next tap is a dive or a kick,
// and it gives up on a plan that the screen does not bear out.
//
// Skill: every decision waits `reactionDelay` seconds of real time before its
// tap lands (a person sees, then acts; game time runs faster in a fight),
// every kick tap is off target by up to `aimNoise` of the screen height, and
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
        /// Largest miss of a kick tap, as a fraction of the screen height.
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

    // ---- what it did (reports and tests) ----
    int divesTapped = 0;
    int kicksTapped = 0;
    int superTaps = 0;
    int misjudged = 0;
    Plan plan() const { return plan_; }

    /// The HUD's super button, found by the name its object carries.
    static constexpr const char* SUPER_BUTTON_NAME = "SuperButton";
    /// Seconds of game time the egg must stay slow to count as settled.
    static constexpr float SETTLE_SECONDS = 0.12f;
    /// Distances and speeds below are in world units as the screen shows
    /// them (an egg is about two units tall).
    /// Below this speed (units per second) an egg looks settled.
    static constexpr float SETTLE_SPEED = 1.5f;
    /// A change of velocity this large in one frame (units per second) is a
    /// bump: the egg touched something.
    static constexpr float BUMP_SPEED_CHANGE = 6.f;
    /// A plan that the screen has not borne out after this many game seconds
    /// is dropped.
    static constexpr float PLAN_TIMEOUT = 2.5f;
    /// Real seconds between two presses of the super button.
    static constexpr float SUPER_RETRY_SECONDS = 1.f;

protected:
    void Update() override;

private:
    /// One look at the screen (window pixels, y up).
    struct Sight {
        bool valid = false;
        Vector2 me, foe;        ///< the eggs' centres
        float myTilt = 0, foeTilt = 0;
        Vector2 myVelocity, foeVelocity;  ///< pixels per game second
        float unitPixels = 1;   ///< one world unit on the screen, pixels
    };
    struct PendingTap {
        bool active = false;
        double at = 0;  ///< real seconds (unscaled time)
        float x = 0, y = 0;  ///< fractions of the screen, x from the left, y from the bottom
        enum class Kind { Dive, Kick, Super } kind = Kind::Dive;
    };

    Sight Look();
    void Think(const Sight& sight);
    void PlanDive(const Sight& sight);
    void PlanKick(const Sight& sight);
    void PlanSuperPress();
    void Schedule(PendingTap::Kind kind, float x, float y);
    void LandPendingTap();
    bool SuperButtonLit(Vector2& screenFraction);
    void ForgetFight();

    float Uniform(float lo, float hi);
    bool Chance(float p);

    Plan plan_ = Plan::Waiting;
    float planSince_ = 0;       ///< game time the plan began
    float slowSince_ = -1;      ///< game time the egg became slow (−1: moving)
    bool roseSinceDive_ = false;
    PendingTap pending_;
    double lastSuperTap_ = -100;
    Vector2 lastMe_, lastFoe_, lastMyVelocity_;
    float lastLookTime_ = -1;
    Ref<GameObject> myEgg_, foeEgg_;
    Ref<UiButton> superButton_;
    float nextButtonSearch_ = 0;
    uint64_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace kav
