/*
 * Carries the players' bindings between PlayerControls, which holds the live ones, and the plain
 * store. Load starts from the defaults and overlays what it can read, while Save writes the live
 * bindings out as name lists in action order. A rebinding checks the player and the reserved
 * values, asks whether the other player holds the value, then goes through Rebind, which changes
 * the live binding before calling Save. That order matters because Save reads back from
 * PlayerControls.
 */
#include "core/ControlsPrefs.h"

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

#include <string_view>
#include <vector>

namespace kav {

namespace {

using Action = PlayerControls::Action;
// A stored list must hold exactly this many names, so changing ACTION_COUNT makes older lists
// unreadable and Load keeps the defaults for them.
constexpr int ACTIONS = PlayerControls::ACTION_COUNT;
constexpr int PLAYERS = PlayerControls::PLAYER_COUNT;

// Keeps empty parts: "a,,b" gives three and an empty text gives one, so the count in ReadNames
// sees them. The parts are views into `text`, which has to outlive them.
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// Writes in index order, the order ReadNames maps back to actions; a name holding a comma would
// not survive the round trip.
template <typename T, typename NameOf>
std::string JoinNames(const std::array<T, ACTIONS>& values, NameOf nameOf) {
    std::string joined;
    for (int a = 0; a < ACTIONS; ++a) {
        if (a > 0) joined += ',';
        joined += nameOf(values[static_cast<size_t>(a)]);
    }
    return joined;
}

// A stored list is taken whole or not at all: a half-read list could bind
// one key twice.
template <typename T, typename FromName>
bool ReadNames(const std::string& stored, std::array<T, ACTIONS>& into, FromName fromName) {
    const std::vector<std::string_view> parts = SplitCommas(stored);
    if (static_cast<int>(parts.size()) != ACTIONS) return false;
    std::array<T, ACTIONS> read{};
    for (int a = 0; a < ACTIONS; ++a) {
        read[static_cast<size_t>(a)] = fromName(parts[static_cast<size_t>(a)]);
        if (read[static_cast<size_t>(a)] == T::Unknown) return false;
        // Comparing with the earlier entries is enough, since later ones compare themselves with
        // this one.
        for (int b = 0; b < a; ++b)
            if (read[static_cast<size_t>(b)] == read[static_cast<size_t>(a)]) return false;
    }
    // Assigned last, so that a refusal leaves the caller's defaults untouched.
    into = read;
    return true;
}

// `1 - player` picks the other of two players (0 gives 1, 1 gives 0), so ValidPlayer has to pass
// first.
bool KeyTakenByOther(int player, Key key) {
    const PlayerControls::Binding& other = PlayerControls::Of(1 - player);
    for (Key k : other.keys)
        if (k == key) return true;
    return false;
}

bool ButtonTakenByOther(int player, PadButton button) {
    const PlayerControls::Binding& mine = PlayerControls::Of(player);
    const PlayerControls::Binding& other = PlayerControls::Of(1 - player);
    if (other.pad != mine.pad) return false;
    for (PadButton b : other.buttons)
        if (b == button) return true;
    return false;
}

// The action's own slot is tested first; otherwise the loop would find the value there and answer
// TakenByAction. A clash within the player's own list outranks one with the other player.
template <typename T>
ControlsPrefs::Result Check(const std::array<T, ACTIONS>& mine, Action action, T value, bool takenByOther) {
    const size_t at = static_cast<size_t>(action);
    if (mine[at] == value) return ControlsPrefs::Result::Unchanged;
    for (int a = 0; a < ACTIONS; ++a)
        if (mine[static_cast<size_t>(a)] == value) return ControlsPrefs::Result::TakenByAction;
    if (takenByOther) return ControlsPrefs::Result::TakenByOther;
    return ControlsPrefs::Result::Bound;
}

/// Puts `value` on `action` of `player`'s `list` (keys or buttons) and
/// stores it, unless Check refuses it.
template <typename T>
ControlsPrefs::Result Rebind(int player, Action action, T value, std::array<T, ACTIONS> PlayerControls::Binding::*list,
                             bool takenByOther) {
    // A copy, so a refusal leaves the live binding alone.
    PlayerControls::Binding binding = PlayerControls::Of(player);
    const ControlsPrefs::Result result = Check(binding.*list, action, value, takenByOther);
    if (result != ControlsPrefs::Result::Bound) return result;
    (binding.*list)[static_cast<size_t>(action)] = value;
    PlayerControls::Set(player, binding);
    ControlsPrefs::Save();
    return result;
}

bool ValidPlayer(int player) {
    if (player >= 0 && player < PLAYERS) return true;
    Log::Warn("ControlsPrefs: there is no player {}", player);
    return false;
}

}  // namespace

// Load and Save both build their entry names here; another form would cut players off from
// bindings already stored.
std::string ControlsPrefs::StoreKey(const char* prefix, int player) { return prefix + std::to_string(player + 1); }

// Unknown is included because ReadNames refuses a list that holds it.
bool ControlsPrefs::IsReservedKey(Key key) { return key == Key::Escape || key == Key::F11 || key == Key::Unknown; }

void ControlsPrefs::Load() {
    PlainStore& store = Prefs::Plain();
    for (int p = 0; p < PLAYERS; ++p) {
        PlayerControls::Binding binding = PlayerControls::Defaults(p);
        const std::string keysKey = StoreKey(KEYS_KEY, p), buttonsKey = StoreKey(BUTTONS_KEY, p);
        // HasKey separates a missing entry, which keeps the defaults quietly, from one that is
        // present but unreadable, which is also logged.
        if (store.HasKey(keysKey) &&
            !ReadNames(store.GetString(keysKey, ""), binding.keys, [](std::string_view n) { return KeyFromName(n); }))
            Log::Warn("The stored keys of player {} cannot be read; the defaults stay", p + 1);
        if (store.HasKey(buttonsKey) &&
            !ReadNames(store.GetString(buttonsKey, ""), binding.buttons,
                       [](std::string_view n) { return PadButtonFromName(n); }))
            Log::Warn("The stored controller buttons of player {} cannot be read; the defaults stay", p + 1);
        // An absent entry reads back as the default slot already in `binding`.
        const std::int32_t pad = store.GetInt(StoreKey(PAD_KEY, p), binding.pad);
        if (pad >= 0 && pad < PAD_COUNT) binding.pad = pad;
        else Log::Warn("The stored controller {} of player {} does not exist; the default stays", pad, p + 1);
        PlayerControls::Set(p, binding);
    }
}

void ControlsPrefs::Save() {
    PlainStore& store = Prefs::Plain();
    for (int p = 0; p < PLAYERS; ++p) {
        const PlayerControls::Binding& binding = PlayerControls::Of(p);
        store.SetString(StoreKey(KEYS_KEY, p), JoinNames(binding.keys, [](Key k) { return std::string(KeyName(k)); }));
        store.SetString(StoreKey(BUTTONS_KEY, p),
                        JoinNames(binding.buttons, [](PadButton b) { return std::string(PadButtonName(b)); }));
        store.SetInt(StoreKey(PAD_KEY, p), binding.pad);
    }
}

ControlsPrefs::Result ControlsPrefs::RebindKey(int player, Action action, Key key) {
    if (!ValidPlayer(player)) return Result::Unchanged;
    if (IsReservedKey(key)) return Result::Reserved;
    return Rebind(player, action, key, &PlayerControls::Binding::keys, KeyTakenByOther(player, key));
}

ControlsPrefs::Result ControlsPrefs::RebindButton(int player, Action action, PadButton button) {
    if (!ValidPlayer(player)) return Result::Unchanged;
    if (button == PadButton::Unknown) return Result::Reserved;
    return Rebind(player, action, button, &PlayerControls::Binding::buttons, ButtonTakenByOther(player, button));
}

void ControlsPrefs::RestoreDefaults() {
    PlayerControls::ResetToDefaults();
    Save();
}

}  // namespace kav
