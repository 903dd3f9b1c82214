#pragma once
// ControlsPanel: the main menu's controls panel, opened from the settings
// buttons (ControlsButton). It shows each player's key and controller button
// for every action and lets a player change them: tap a key or button
// widget, then press the new key on the keyboard or the new button on a
// controller; Escape cancels. A key or button already used (by the other
// player, or by another action) is refused with a message and nothing
// changes. The defaults button restores every binding. The text-size switch
// toggles normal and large text for every screen. Every change is stored at
// once (ControlsPrefs, TextSizeSetting).
//
// A modal overlay (BlackOutColliderCloser): while it is up the menu behind
// takes no taps and no back key. The back key closes the panel, or cancels
// a capture in progress.
//
// Widgets by name: ControlsPanel (the overlay), ControlsTitle, ControlsMessage,
// for player p (1, 2) and action A (Jump, Left, Right, Super) the buttons
// P{p}{A}Key and P{p}{A}Pad (their labels P{p}{A}KeyLabel, P{p}{A}PadLabel),
// TextSizeButton (label TextSizeButtonLabel), ControlsDefaults, ControlsClose.
//
// Made by ControlsPanelLayout. Main thread only.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "core/ControlsPrefs.h"
#include "core/PlayerControls.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;
class UiLabel;

class ControlsPanel : public Behaviour {
public:
    using Action = PlayerControls::Action;
    static constexpr int PLAYERS = PlayerControls::PLAYER_COUNT;
    static constexpr int ACTIONS = PlayerControls::ACTION_COUNT;

    /// What is waiting for a key or button press.
    struct Capture {
        int player = 0;
        Action action = Action::Jump;
        /// A controller button (else a keyboard key).
        bool pad = false;
    };

    /// Shows the panel with the bindings in force and the opening hint.
    void Open();
    /// Hides it; a capture in progress is dropped.
    void Close();
    bool IsOpen() const;
    /// Waits for the next key (or controller button) for `player`'s `action`.
    void BeginCapture(int player, Action action, bool pad);
    const std::optional<Capture>& capture() const { return capture_; }
    /// The text the message line shows now.
    std::string MessageText() const;

    /// The text a binding widget shows for a key ("Space", "K", "←").
    static std::string KeyText(Key key);
    /// ... and for a controller button ("A", "LB", "D-pad ←").
    static std::string PadText(PadButton button);

    // Set by the layout.
    std::array<std::array<Ref<UiButton>, ACTIONS>, PLAYERS> KeyButtons{}, PadButtons{};
    std::array<std::array<Ref<UiLabel>, ACTIONS>, PLAYERS> KeyLabels{}, PadLabels{};
    std::array<Ref<UiLabel>, PLAYERS> PlayerLabels{};
    Ref<UiLabel> Message, TextSizeValue;
    Ref<UiButton> TextSizeButton, DefaultsButton, CloseButton;
    /// What a binding widget shows while it waits for a press.
    static constexpr const char* WAITING_TEXT = "…";

protected:
    void Update() override;
    void OnDestroy() override;

private:
    using MessageMaker = std::function<std::string()>;

    void Subscribe();
    void OnButton(UiButton* button);
    void CaptureKeyboard();
    void CapturePad();
    void CancelCapture();
    void Refresh();
    /// Shows the text `make` gives, now and after every language change.
    void ShowMessage(MessageMaker make);
    /// `holderAction`: the action that already uses the key or button (a refusal).
    void ShowResult(ControlsPrefs::Result result, const Capture& capture, std::string what, Action holderAction);
    void ToggleTextSize();
    void RestoreDefaults();
    void HandleLanguageChanged();

    std::optional<Capture> capture_;
    MessageMaker message_;
    bool subscribed_ = false;
};

}  // namespace kav
