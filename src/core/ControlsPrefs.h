#pragma once
// ControlsPrefs: the players' bindings (PlayerControls) as the controls panel
// changes them, kept in the plain store so they hold across starts.
//
// Stored per player p (1 or 2), as the names Key.h and PadButton.h read back:
//   "ControlsKeys{p}"     the keys of jump, left, right and super, comma-separated ("space,left,right,up")
//   "ControlsButtons{p}"  the controller buttons of the same actions ("a,dpleft,dpright,y")
//   "ControlsPad{p}"      the controller slot the player reads
// A missing or unreadable entry leaves that player's defaults (logged).
//
// Rebinding refuses a key or button that another action already uses, for
// the same player or the other one (a controller button only clashes on the
// same controller), and the keys the game keeps for itself (Escape is the
// back key and cancels a capture; F11 toggles full screen). A refused
// rebinding changes nothing.
//
// Process-wide; main thread only. Load after Prefs are open.

#include "core/PlayerControls.h"

namespace kav {

class ControlsPrefs {
public:
    enum class Result {
        Bound,            ///< the binding was changed and stored
        Unchanged,        ///< it was already bound so
        TakenByOther,     ///< the other player uses it
        TakenByAction,    ///< this player uses it for another action
        Reserved,         ///< the game keeps it for itself
    };

    static constexpr const char* KEYS_KEY = "ControlsKeys";
    static constexpr const char* BUTTONS_KEY = "ControlsButtons";
    static constexpr const char* PAD_KEY = "ControlsPad";

    /// Puts both players' stored bindings into PlayerControls (the defaults
    /// for whatever is not stored).
    static void Load();
    /// Writes both players' bindings to the plain store.
    static void Save();

    /// Binds `key` to `player`'s `action` when nothing refuses it (see above).
    static Result RebindKey(int player, PlayerControls::Action action, Key key);
    /// Binds the controller `button` to `player`'s `action`, likewise.
    static Result RebindButton(int player, PlayerControls::Action action, PadButton button);
    /// Every player back to the defaults, stored.
    static void RestoreDefaults();

    /// The key the game keeps for itself.
    static bool IsReservedKey(Key key);

    /// "ControlsKeys1" for player 0, and so on.
    static std::string StoreKey(const char* prefix, int player);
};

}  // namespace kav
