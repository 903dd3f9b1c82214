#pragma once
// EggSuperPowerState: what the fight knows of an egg's super power side. The
// egg body, the damage rules, the combo counter, the HUD, the computer
// fighter, the camera and the announcer read these flags and call these hooks;
// the super power controller (one beside every EggController on the egg's
// root object) implements them and sets the flags while its powers run. An egg
// built without a power side (a test arena) is never frozen, immune or
// confused, and firing its bar starts nothing.
//
// Only one power runs in the whole fight at a time: PowerActive is shared by
// both eggs' controllers.
//
// Who reads what:
//   the egg body      Frozen(), EaglePowerActive, LostAIMode, JumpEffectsActive,
//                     SuperSpeedPossible, PowerImmunityOn, ShildEffectOn
//   damage            PowerActive (then GetHitByOpponent), SnakePowerActive
//   combos, HUD, AI   PowerActive, FrozenFromDizzy, Frozen()
//   match, announcer  the player's PowerImmunityOn
//
// Main thread only.

#include "core/GameEventManager.h"
#include "core/RaceTypes.h"
#include "platform/engine/Behaviour.h"

namespace kav {

class EggSuperPowerState : public Behaviour {
public:
    // ---------------------------------------------------------------------
    // Shared by both eggs (live for the program's run).
    // ---------------------------------------------------------------------

    /// Raised with the new value of PowerActive on every assignment.
    static GameEventSetEnable PowerActivation;

    /// The fight-wide "a super power is running" flag. Reads as a bool;
    /// every assignment raises PowerActivation with the new value.
    class SharedPowerFlag {
    public:
        operator bool() const { return value_; }
        SharedPowerFlag& operator=(bool value) {
            value_ = value;
            PowerActivation.Raise(value);
            return *this;
        }
        /// Sets the value without raising PowerActivation (a new controller).
        void SetWithoutEvent(bool value) { value_ = value; }

    private:
        bool value_ = false;
    };
    static SharedPowerFlag PowerActive;
    /// Race of the power started last (kept across rounds).
    static RaceTypes LastPowerType;
    /// The power started last belongs to the player's egg (kept across rounds).
    static bool LastPowerWasUser;

    // ---------------------------------------------------------------------
    // Per egg.
    // ---------------------------------------------------------------------

    bool FrozenFromDizzy = false;     ///< dizzy: cannot act
    bool FrozenFromPower = false;     ///< its own power holds it still
    bool FrozenInAir = false;         ///< held in the air by the opponent's (chicken) power
    bool JumpEffectsActive = true;    ///< the body plays its jump effects only while true
    bool LostAIMode = false;          ///< confused: a computer egg kicks in a random direction
    bool PowerImmunityOn = false;     ///< takes no damage at all
    bool ShildEffectOn = false;       ///< the shield is shown; a blow plays the head-block sound
    bool SuperSpeedPossible = false;  ///< lifts the body's 30 units/s speed cap
    bool EaglePowerActive = false;
    bool SnakePowerActive = false;
    bool DuckPowerActive = false;
    /// Powers started by this egg in the current round.
    int SuperPowerUseCount = 0;

    bool Frozen() const { return FrozenFromPower || FrozenFromDizzy || FrozenInAir; }

    /// The power is ready to start: nothing it needs is still loading.
    virtual bool ResourceLoaded() const { return true; }
    /// Starts the egg's race power at once. The egg body calls it when the
    /// super bar is fired, after checking that no power runs, the egg is not
    /// frozen and ResourceLoaded().
    virtual void PlaySuperPowerHelper() = 0;
    /// Makes the egg dizzy for `duration` seconds of game time. Already dizzy:
    /// the time left is replaced by `duration`.
    virtual void GetDizzy(float duration) = 0;
    /// The egg body calls it on the struck egg when damage lands while a
    /// power runs.
    virtual void GetHitByOpponent(float damage) = 0;
};

}  // namespace kav
