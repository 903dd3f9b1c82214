/*
 * Runs the rebinding dialog as a small state machine around capture_. A tap on a binding widget
 * arms the capture, Update then polls the input each frame until a press arrives, and
 * ControlsPrefs decides whether the press is bound or refused. Its result picks the message, and
 * Refresh redraws the widgets from the bindings in force plus capture_. Messages are kept as
 * functions, not as text, so a language change can produce them again. The widget references must
 * be filled before the first Open, since the click handlers are attached only once.
 */
#include "menus/ControlsPanel.h"

#include "core/Localization.h"
#include "core/TextSizeSetting.h"
#include "menus/BlackOutColliderCloser.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "services/AnalyticsManager.h"

namespace kav {

namespace {

// Indexed by the numeric value of Action, so the order must follow that enum.
constexpr const char* ACTION_KEYS[ControlsPanel::ACTIONS] = {"ControlsJump", "ControlsLeft", "ControlsRight",
                                                             "ControlsSuper"};

std::string ActionText(PlayerControls::Action action) {
    return Localization::Get(ACTION_KEYS[static_cast<int>(action)]);
}

std::string Fill(const char* key, std::initializer_list<std::string_view> args) {
    return Localization::Format(Localization::Get(key), args);
}

/// The player and action that already use `key`, other than `except`; the
/// player is -1 when none does.
std::pair<int, PlayerControls::Action> HolderOfKey(Key key, const ControlsPanel::Capture& except) {
    for (int p = 0; p < PlayerControls::PLAYER_COUNT; ++p)
        for (int a = 0; a < PlayerControls::ACTION_COUNT; ++a) {
            const auto action = static_cast<PlayerControls::Action>(a);
            // The slot being rebound is skipped, so pressing the key it already has does not count
            // as a clash with itself.
            if (p == except.player && action == except.action) continue;
            if (PlayerControls::Of(p).KeyFor(action) == key) return {p, action};
        }
    // Jump is only a filler here; the action means something only when the player is not -1.
    return {-1, PlayerControls::Action::Jump};
}

// Looks for a clash only among players whose bindings name the same controller as `except.player`.
// With player 0 on pad 0 and player 1 on pad 1, both may use A and neither is reported; with both
// on pad 0, the other player's A is found.
std::pair<int, PlayerControls::Action> HolderOfButton(PadButton button, const ControlsPanel::Capture& except) {
    const int pad = PlayerControls::Of(except.player).pad;
    for (int p = 0; p < PlayerControls::PLAYER_COUNT; ++p) {
        if (PlayerControls::Of(p).pad != pad) continue;
        for (int a = 0; a < PlayerControls::ACTION_COUNT; ++a) {
            const auto action = static_cast<PlayerControls::Action>(a);
            if (p == except.player && action == except.action) continue;
            if (PlayerControls::Of(p).ButtonFor(action) == button) return {p, action};
        }
    }
    return {-1, PlayerControls::Action::Jump};
}

}  // namespace

std::string ControlsPanel::KeyText(Key key) {
    switch (key) {
        case Key::Space: return Localization::Get("KeySpace");
        case Key::Return: return Localization::Get("KeyEnter");
        case Key::Left: return "\u2190";
        case Key::Right: return "\u2192";
        case Key::Up: return "\u2191";
        case Key::Down: return "\u2193";
        case Key::Backspace: return "Backspace";
        case Key::Tab: return "Tab";
        case Key::LeftShift: return "L-Shift";
        case Key::RightShift: return "R-Shift";
        case Key::LeftCtrl: return "L-Ctrl";
        case Key::RightCtrl: return "R-Ctrl";
        case Key::LeftAlt: return "L-Alt";
        case Key::RightAlt: return "R-Alt";
        default: break;
    }
    // Letters, digits and F-keys read as their names in capitals (ASCII only:
    // a locale's upper-casing would dot an i).
    std::string text(KeyName(key));
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The arrows are joined to a localized word, so this text depends on the language and must be
// asked for again after a change. A button without a case reads as "?".
std::string ControlsPanel::PadText(PadButton button) {
    switch (button) {
        case PadButton::A: return "A";
        case PadButton::B: return "B";
        case PadButton::X: return "X";
        case PadButton::Y: return "Y";
        case PadButton::Back: return "Back";
        case PadButton::Start: return "Start";
        case PadButton::DpadLeft: return Localization::Get("PadDpad") + " \u2190";
        case PadButton::DpadRight: return Localization::Get("PadDpad") + " \u2192";
        case PadButton::DpadUp: return Localization::Get("PadDpad") + " \u2191";
        case PadButton::DpadDown: return Localization::Get("PadDpad") + " \u2193";
        case PadButton::LeftShoulder: return "LB";
        case PadButton::RightShoulder: return "RB";
        default: return "?";
    }
}

void ControlsPanel::Open() {
    // The handlers are attached here and not at creation, because the layout adds this component
    // first and fills in its widget references afterwards.
    Subscribe();
    // Starts without a pending capture, so the first key pressed after opening cannot be taken as
    // a new binding.
    capture_.reset();
    gameObject()->SetActive(true);
    ShowMessage([] { return Localization::Get("ControlsHint"); });
    Refresh();
}

void ControlsPanel::Close() {
    capture_.reset();
    gameObject()->SetActive(false);
    // The new bindings are on disk before the next match can use them.
    Prefs::Plain().Save();
}

bool ControlsPanel::IsOpen() const { return gameObject()->activeInHierarchy(); }

// A player out of range is ignored. A call during another capture replaces it, so tapping a second
// widget simply moves the wait there.
void ControlsPanel::BeginCapture(int player, Action action, bool pad) {
    if (player < 0 || player >= PLAYERS) return;
    capture_ = Capture{player, action, pad};
    const std::string who = PlayerControls::DisplayName(player);
    // The function holds copies, since it may run again long after this call returns. The action's
    // name is looked up inside it, so it follows the language.
    ShowMessage([who, action, pad] {
        return Fill(pad ? "ControlsPressButton" : "ControlsPressKey", {who, ActionText(action)});
    });
    Refresh();
}

std::string ControlsPanel::MessageText() const { return Message ? Message->text() : std::string(); }

void ControlsPanel::Subscribe() {
    // Open calls this every time; the flag keeps a second opening from attaching each handler
    // twice, which would run every click twice.
    if (subscribed_) return;
    subscribed_ = true;
    for (auto* row : {&KeyButtons, &PadButtons})
        for (auto& player : *row)
            for (Ref<UiButton>& b : player)
                if (UiButton* button = b.get()) button->onClick.Subscribe(this, &ControlsPanel::OnButton);
    for (Ref<UiButton>* b : {&TextSizeButton, &DefaultsButton, &CloseButton})
        if (UiButton* button = b->get()) button->onClick.Subscribe(this, &ControlsPanel::OnButton);
    Localization::LanguageChanged.Subscribe(this, &ControlsPanel::HandleLanguageChanged);
}

// Mirrors Subscribe, so a widget added to one must be added to the other. A panel that was never
// opened has attached nothing and leaves at once. LanguageChanged is static and outlives the
// panel, so its handler has to be removed here.
void ControlsPanel::OnDestroy() {
    if (!subscribed_) return;
    for (auto* row : {&KeyButtons, &PadButtons})
        for (auto& player : *row)
            for (Ref<UiButton>& b : player)
                if (UiButton* button = b.get()) button->onClick.Unsubscribe(this, &ControlsPanel::OnButton);
    for (Ref<UiButton>* b : {&TextSizeButton, &DefaultsButton, &CloseButton})
        if (UiButton* button = b->get()) button->onClick.Unsubscribe(this, &ControlsPanel::OnButton);
    Localization::LanguageChanged.Unsubscribe(this, &ControlsPanel::HandleLanguageChanged);
}

void ControlsPanel::OnButton(UiButton* button) {
    // Without this check a null button would compare equal to an unset widget reference below and
    // start a capture.
    if (!button) return;
    // One handler serves all the buttons: the clicked pointer is compared with each stored one,
    // and its position in the arrays gives the player and action.
    for (int p = 0; p < PLAYERS; ++p)
        for (int a = 0; a < ACTIONS; ++a) {
            const auto action = static_cast<Action>(a);
            if (button == KeyButtons[static_cast<size_t>(p)][static_cast<size_t>(a)].get())
                return BeginCapture(p, action, false);
            if (button == PadButtons[static_cast<size_t>(p)][static_cast<size_t>(a)].get())
                return BeginCapture(p, action, true);
        }
    if (button == TextSizeButton.get()) ToggleTextSize();
    else if (button == DefaultsButton.get()) RestoreDefaults();
    else if (button == CloseButton.get()) Close();
}

void ControlsPanel::Update() {
    if (capture_) {
        // Escape never binds: it is the way out of a capture.
        if (Input::GetKeyboardKeyDown(Key::Escape)) {
            BlackOutColliderCloser::TakeBackKey();
            CancelCapture();
            return;
        }
        if (capture_->pad) CapturePad();
        else CaptureKeyboard();
        // Leaves even when nothing was pressed, so the back-key check below cannot close the panel
        // during a capture.
        return;
    }
    if (Input::backKeyPressed()) {
        BlackOutColliderCloser::TakeBackKey();
        Close();
    }
}

// Takes the first key that went down this frame, in the order of the Key values; of two pressed
// together the lower value wins. The scan starts at 1, so value 0 is never bound. Escape does not
// get here, because Update handles it first.
void ControlsPanel::CaptureKeyboard() {
    for (int k = 1; k < KEY_COUNT; ++k) {
        const Key key = static_cast<Key>(k);
        if (!Input::GetKeyboardKeyDown(key)) continue;
        // Copied before the reset, which destroys the stored value. The reset must come before
        // ShowResult, whose Refresh would otherwise still draw the waiting mark. A refused key
        // ends the capture too, so the player has to tap the widget again.
        const Capture c = *capture_;
        capture_.reset();
        // Looked up before the rebind, while the bindings are still those the press ran into.
        const Action holderAction = HolderOfKey(key, c).second;
        ShowResult(ControlsPrefs::RebindKey(c.player, c.action, key), c, KeyText(key), holderAction);
        return;
    }
}

// Listens to every controller, not just the one assigned to the player. The binding stores only
// the button, so a press on pad 1 can set a button for a player on pad 0.
void ControlsPanel::CapturePad() {
    for (int pad = 0; pad < PAD_COUNT; ++pad)
        for (int b = 1; b < PAD_BUTTON_COUNT; ++b) {
            const PadButton button = static_cast<PadButton>(b);
            if (!Input::GetPadButtonDown(pad, button)) continue;
            // A controller's back button leaves the capture, as Escape does.
            if (button == PadButton::Back) return CancelCapture();
            // The same order as in CaptureKeyboard: copy, reset, find the holder, rebind, show.
            const Capture c = *capture_;
            capture_.reset();
            const Action holderAction = HolderOfButton(button, c).second;
            ShowResult(ControlsPrefs::RebindButton(c.player, c.action, button), c, PadText(button), holderAction);
            return;
        }
}

void ControlsPanel::CancelCapture() {
    capture_.reset();
    ShowMessage([] { return Localization::Get("ControlsCancelled"); });
    // No binding was touched; this puts the old text back where the waiting mark stood.
    Refresh();
}

// Turns the outcome of a rebind into a message. Pressing the key a slot already has is confirmed
// like a new binding. `holderAction` is read only for TakenByAction; in the other cases it may be
// the Jump filler.
void ControlsPanel::ShowResult(ControlsPrefs::Result result, const Capture& c, std::string what, Action holderAction) {
    using Result = ControlsPrefs::Result;
    const std::string who = PlayerControls::DisplayName(c.player);
    const Action action = c.action;
    switch (result) {
        case Result::Bound:
        case Result::Unchanged:
            ShowMessage([who, action, what] { return Fill("ControlsBound", {who, ActionText(action), what}); });
            AnalyticsManager::AddCredit("Button:ControlsRebind");
            break;
        case Result::TakenByOther: {
            // Gives the other player, 0 for 1 and 1 for 0, which holds only while there are
            // exactly two players.
            const std::string other = PlayerControls::DisplayName(1 - c.player);
            ShowMessage([what, other] { return Fill("ControlsTakenByOther", {what, other}); });
            break;
        }
        case Result::TakenByAction:
            ShowMessage([what, holderAction] { return Fill("ControlsTakenByAction", {what, ActionText(holderAction)}); });
            break;
        case Result::Reserved:
            ShowMessage([what] { return Fill("ControlsReserved", {what}); });
            break;
    }
    // Needed after a refusal as well, since the widget still shows the waiting mark.
    Refresh();
}

void ControlsPanel::ToggleTextSize() {
    using Size = TextSizeSetting::TextSize;
    // Worked out before Set changes the current size, so the analytics entry below reports the
    // size switched to.
    const Size next = TextSizeSetting::Current() == Size::Large ? Size::Normal : Size::Large;
    TextSizeSetting::Set(next);
    AnalyticsManager::AddCredit("Button:TextSize", "IsLarge", next == Size::Large);
    Refresh();
}

void ControlsPanel::RestoreDefaults() {
    // Clicks still arrive during a capture; dropping it keeps the next key press from altering the
    // defaults just restored.
    capture_.reset();
    ControlsPrefs::RestoreDefaults();
    ShowMessage([] { return Localization::Get("ControlsDefaultsDone"); });
    AnalyticsManager::AddCredit("Button:ControlsDefaults");
    Refresh();
}

// Stores the function before running it, so HandleLanguageChanged can repeat the message even if
// there was no label to show it. An empty function clears the line.
void ControlsPanel::ShowMessage(MessageMaker make) {
    message_ = std::move(make);
    if (UiLabel* label = Message.get()) label->SetText(message_ ? message_() : std::string());
}

void ControlsPanel::HandleLanguageChanged() {
    // The parameter is taken by value, so a copy of message_ is moved back into it, not message_
    // into itself.
    ShowMessage(message_);
    Refresh();
}

// Redraws every binding widget from scratch, so callers need not track what changed; they must
// update capture_ and the bindings first.
void ControlsPanel::Refresh() {
    for (int p = 0; p < PLAYERS; ++p) {
        const PlayerControls::Binding& binding = PlayerControls::Of(p);
        const size_t pi = static_cast<size_t>(p);
        if (UiLabel* name = PlayerLabels[pi].get()) name->SetText(PlayerControls::DisplayName(p));
        for (int a = 0; a < ACTIONS; ++a) {
            const auto action = static_cast<Action>(a);
            const size_t ai = static_cast<size_t>(a);
            // A capture names one player, one action and one device, so at most one of all the
            // widgets shows the waiting mark.
            const bool waitingKey = capture_ && !capture_->pad && capture_->player == p && capture_->action == action;
            const bool waitingPad = capture_ && capture_->pad && capture_->player == p && capture_->action == action;
            if (UiLabel* l = KeyLabels[pi][ai].get()) l->SetText(waitingKey ? WAITING_TEXT : KeyText(binding.KeyFor(action)));
            if (UiLabel* l = PadLabels[pi][ai].get()) l->SetText(waitingPad ? WAITING_TEXT : PadText(binding.ButtonFor(action)));
        }
    }
    if (UiLabel* size = TextSizeValue.get())
        size->SetKey(TextSizeSetting::Current() == TextSizeSetting::TextSize::Large ? "TextSizeLarge" : "TextSizeNormal");
}

}  // namespace kav
