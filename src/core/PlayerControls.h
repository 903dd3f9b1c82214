#pragma once
// PlayerControls: how each of the two players of a two-player match steers,
// one table for the whole process. Each player has one keyboard key and one
// controller button per action, a controller of its own (by pad slot) and
// the name the HUD and the end screen show.
//
// Defaults: player one dives and kicks with Space, aims with the left and
// right arrows and fires the super power with the up arrow on pad 0's A, the
// pad's arrows or stick and Y; player two the same with Return, J, L and I on
// pad 1. K and the down arrow are left free.
//
// The controls panel rebinds and saves these (it loads them into this table
// at start); the fight only reads them. An empty name means the localised
// "Player 1" / "Player 2". Main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "platform/input/Key.h"
#include "platform/input/PadButton.h"

namespace kav {

class PlayerControls {
public:
    static constexpr int PLAYER_COUNT = 2;
    /// What a player can do with a key or a button.
    enum class Action : std::int32_t { Jump = 0, Left = 1, Right = 2, Super = 3 };
    static constexpr int ACTION_COUNT = 4;

    /// One player's bindings.
    struct Binding {
        std::array<Key, ACTION_COUNT> keys{};
        std::array<PadButton, ACTION_COUNT> buttons{};
        /// The controller slot this player reads (0 … PAD_COUNT − 1).
        int pad = 0;
        /// Shown on the HUD and the end screen; empty for the localised default.
        std::string name;

        Key KeyFor(Action a) const { return keys[static_cast<size_t>(a)]; }
        PadButton ButtonFor(Action a) const { return buttons[static_cast<size_t>(a)]; }
        bool operator==(const Binding&) const = default;
    };

    /// The bindings a fresh game gives player `player` (0 or 1; others give player one's).
    static Binding Defaults(int player);
    /// The bindings in force for `player` (0 or 1; others are logged and give player one's).
    static const Binding& Of(int player);
    /// Replaces `player`'s bindings (out of range: logged, ignored).
    static void Set(int player, Binding binding);
    /// Every player back to Defaults (the panel's restore button, and tests).
    static void ResetToDefaults();

    /// The localisation keys of the default player names.
    static constexpr const char* PLAYER_NAME_KEYS[PLAYER_COUNT] = {"Player1Name", "Player2Name"};
    /// The name to show for `player`: the stored one, else the localised default.
    static std::string DisplayName(int player);

    /// The player whose key `key` is, for action `action`, or −1.
    static int PlayerOfKey(Key key, Action action);

    static const char* ActionName(Action a);

private:
    static std::array<Binding, PLAYER_COUNT>& Table();
    static int Checked(int player);
};

}  // namespace kav
