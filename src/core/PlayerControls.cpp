/*
 * Keeps both players' bindings in one table, filled from Defaults on first use. Of and DisplayName
 * send a bad player number through Checked, which falls back to player 0, while Set refuses it so
 * that player one's bindings are not overwritten by mistake.
 */
#include "core/PlayerControls.h"

#include "core/Localization.h"
#include "platform/base/Log.h"

namespace kav {

PlayerControls::Binding PlayerControls::Defaults(int player) {
    Binding b;
    if (player == 1) {
        // The order follows Action (Jump, Left, Right, Super), because KeyFor and ButtonFor use
        // the action's value as the index.
        b.keys = {Key::Return, Key::J, Key::L, Key::I};
        b.pad = 1;
    } else {
        b.keys = {Key::Space, Key::Left, Key::Right, Key::Up};
        b.pad = 0;
    }
    b.buttons = {PadButton::A, PadButton::DpadLeft, PadButton::DpadRight, PadButton::Y};
    return b;
}

std::array<PlayerControls::Binding, PlayerControls::PLAYER_COUNT>& PlayerControls::Table() {
    static std::array<Binding, PLAYER_COUNT> table = {Defaults(0), Defaults(1)};
    return table;
}

int PlayerControls::Checked(int player) {
    if (player >= 0 && player < PLAYER_COUNT) return player;
    Log::Warn("PlayerControls: no player {} (there are {}); player one's controls are used", player, PLAYER_COUNT);
    return 0;
}

const PlayerControls::Binding& PlayerControls::Of(int player) { return Table()[static_cast<size_t>(Checked(player))]; }

void PlayerControls::Set(int player, Binding binding) {
    if (player < 0 || player >= PLAYER_COUNT) {
        Log::Warn("PlayerControls: cannot bind player {} (there are {})", player, PLAYER_COUNT);
        return;
    }
    // A bad pad does not reject the whole binding: the old pad is put back and the new keys,
    // buttons and name are still taken.
    if (binding.pad < 0 || binding.pad >= PAD_COUNT) {
        Log::Warn("PlayerControls: pad {} of player {} is out of range; pad {} is kept", binding.pad, player + 1,
                  Table()[static_cast<size_t>(player)].pad);
        binding.pad = Table()[static_cast<size_t>(player)].pad;
    }
    Table()[static_cast<size_t>(player)] = std::move(binding);
}

void PlayerControls::ResetToDefaults() { Table() = {Defaults(0), Defaults(1)}; }

std::string PlayerControls::DisplayName(int player) {
    int p = Checked(player);
    const std::string& stored = Of(p).name;
    // The default name is looked up on each call rather than stored, so it follows a change of
    // language.
    return stored.empty() ? Localization::Get(PLAYER_NAME_KEYS[p]) : stored;
}

int PlayerControls::PlayerOfKey(Key key, Action action) {
    // Without this, an unidentified key would match a binding that holds Key::Unknown.
    if (key == Key::Unknown) return -1;
    for (int p = 0; p < PLAYER_COUNT; ++p)
        if (Of(p).KeyFor(action) == key) return p;
    return -1;
}

const char* PlayerControls::ActionName(Action a) {
    switch (a) {
    case Action::Jump: return "Jump";
    case Action::Left: return "Left";
    case Action::Right: return "Right";
    case Action::Super: return "Super";
    }
    return "?";
}

}  // namespace kav
