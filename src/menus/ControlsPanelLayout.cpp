/*
 * Builds the whole panel in one pass and hands its widgets to the ControlsPanel component. The
 * root carries the backdrop, the back-key guard and the component, and the board below it holds
 * everything visible. Build adds the component first, fills its references while making the
 * widgets, and hides the root last. Texts that depend on bindings or settings are left blank here,
 * since the component writes them when it opens.
 */
#include "menus/ControlsPanelLayout.h"

#include <string>

#include "menus/BlackOutColliderCloser.h"
#include "menus/ControlsPanel.h"
#include "menus/EndGameArt.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/YesNoArt.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"

namespace kav::ControlsPanelLayout {

namespace {

using namespace PopUpWidgets;

constexpr int PANEL_DEPTH = 320;
// Positions on the board are measured from its centre with y upwards, so it reaches from -470 to
// 470 across and from -305 to 305 in height.
constexpr float BOARD_W = 940, BOARD_H = 610;
// The captions span -430 to -230, which leaves 6 units before the first key cell at -224.
constexpr float ACTION_X = -330, ACTION_W = 200;
// The key and controller columns of player one, then of player two.
constexpr float COLUMN_X[2][2] = {{-150, 10}, {190, 350}};
// Columns of one player are 160 apart, so cells 148 wide leave a gap of 12. Player one's cells end
// at 84 and player two's begin at 116.
constexpr float CELL_W = 148, CELL_H = 56;
// Four rows fall at 118, 50, -18 and -86. The last cell ends at -114, just above the message box
// that starts at -118, so a fifth row or a larger step would run into it.
constexpr float HEADER_Y = 214, SUBHEADER_Y = 172, FIRST_ROW_Y = 118, ROW_STEP = 68;

const Color CELL_COLOR = Color::Bytes(70, 84, 140);
const Color PLAYER_COLORS[2] = {Color::Bytes(120, 200, 255), Color::Bytes(255, 150, 140)};
const Color BUTTON_GREEN = Color::Bytes(86, 190, 72);
const Color BUTTON_BLUE = Color::Bytes(66, 132, 222);
const Color SOFT_WHITE = Color::Bytes(235, 235, 240);
// Parts of widget names, not shown to the player. This array and the next are both indexed by the
// Action value and must keep its order.
const char* const ACTION_NAMES[ControlsPanel::ACTIONS] = {"Jump", "Left", "Right", "Super"};
const char* const ACTION_KEYS[ControlsPanel::ACTIONS] = {"ControlsJump", "ControlsLeft", "ControlsRight",
                                                         "ControlsSuper"};

// Makes one binding widget and gives back both halves: the button as the result, its label through
// `label`. The label gets no text here, because ControlsPanel::Refresh writes it.
UiButton* Cell(GameObject* board, const std::string& name, Vector2 at, Ref<UiLabel>& label) {
    UiButton* b = Button(board, name, EndGameArt::ROW, at, {CELL_W, CELL_H}, 2, CELL_COLOR);
    label = Label(b->gameObject(), name + "Label", {0, 2}, {CELL_W - 16, CELL_H - 14}, 28, 3, Color::White(), 2);
    return b;
}

UiButton* WideButton(GameObject* board, const char* name, Vector2 at, float width, Color color, const char* key) {
    UiButton* b = Button(board, name, EndGameArt::BUTTON, at, {width, 66}, 2, color);
    UiLabel* l = Label(b->gameObject(), std::string(name) + "Label", {0, 3}, {width - 30, 40}, 30, 3, Color::White(), 2);
    // A null key leaves the label without text; the text-size button uses this, as its label shows
    // the current setting.
    if (key) l->SetKey(key);
    return b;
}

void PlayerColumns(GameObject* board, ControlsPanel& panel) {
    for (int p = 0; p < ControlsPanel::PLAYERS; ++p) {
        const size_t pi = static_cast<size_t>(p);
        const std::string player = "P" + std::to_string(p + 1);
        // The header sits midway between the player's two columns: (-150 + 10) / 2 = -70 for
        // player one and 270 for player two.
        const float centre = (COLUMN_X[p][0] + COLUMN_X[p][1]) / 2;
        panel.PlayerLabels[pi] = Label(board, player + "Header", {centre, HEADER_Y}, {2 * CELL_W + 10, 40}, 32, 2,
                                       PLAYER_COLORS[p], 2);
        Label(board, player + "KeyboardHeader", {COLUMN_X[p][0], SUBHEADER_Y}, {CELL_W, 30}, 22, 2, SOFT_WHITE, 1)
            ->SetKey("ControlsKeyboard");
        Label(board, player + "PadHeader", {COLUMN_X[p][1], SUBHEADER_Y}, {CELL_W, 30}, 22, 2, SOFT_WHITE, 1)
            ->SetKey("ControlsPad");
        for (int a = 0; a < ControlsPanel::ACTIONS; ++a) {
            const size_t ai = static_cast<size_t>(a);
            // Build uses the same formula for the action captions, so both must change together or
            // the captions leave their rows.
            const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(a);
            // Names count players from 1 while the arrays count from 0: p = 1 with Left gives
            // "P2Left", hence "P2LeftKey" and "P2LeftKeyLabel".
            const std::string stem = player + ACTION_NAMES[a];
            panel.KeyButtons[pi][ai] = Cell(board, stem + "Key", {COLUMN_X[p][0], y}, panel.KeyLabels[pi][ai]);
            panel.PadButtons[pi][ai] = Cell(board, stem + "Pad", {COLUMN_X[p][1], y}, panel.PadLabels[pi][ai]);
        }
    }
}

}  // namespace

ControlsPanel* Build(GameObject* owner) {
    // The sprites below refer to their art by name, so both sets are registered before any widget
    // is made.
    EndGameArt::Register();
    YesNoArt::Register();
    GameObject* root = PopUpPanel(owner, "ControlsPanelRoot", "ControlsPanel", PANEL_DEPTH);
    ModalBackdrop(root, "ControlsBackdrop", 0.6f);
    root->AddComponent<BlackOutColliderCloser>();
    GameObject* board = Child(root, "ControlsBoard", {0, -6});
    Sprite(board, "ControlsBoardArt", YesNoArt::BOARD, {}, {BOARD_W, BOARD_H}, 1);
    // Added before the widgets, because PlayerColumns and the lines below store their references
    // in it.
    auto* panel = root->AddComponent<ControlsPanel>();

    Label(board, "ControlsTitle", {0, 262}, {520, 50}, 44, 2, MenuPalette::Gold, 3)->SetKey("ControlsTitle");
    PlayerColumns(board, *panel);
    for (int a = 0; a < ControlsPanel::ACTIONS; ++a) {
        const float y = FIRST_ROW_Y - ROW_STEP * static_cast<float>(a);
        Label(board, std::string("Action") + ACTION_NAMES[a], {ACTION_X, y}, {ACTION_W, CELL_H - 8}, 28, 2,
              Color::White(), 2)
            ->SetKey(ACTION_KEYS[a]);
    }
    UiLabel* message = Label(board, "ControlsMessage", {0, -150}, {860, 64}, 26, 2, MenuPalette::Gold, 2);
    // Equal to the width of the label's box; keep the two in step.
    message->maxWidth = 860;
    panel->Message = message;

    // The bottom row runs from -425 to 425: caption to -255, size button -245 to -75, defaults -55
    // to 235, close from 255. A wider button needs its neighbours moved.
    constexpr float BOTTOM_Y = -236;
    Label(board, "TextSizeCaption", {-340, BOTTOM_Y}, {170, 44}, 28, 2, Color::White(), 2)->SetKey("TextSizeLabel");
    UiButton* size = WideButton(board, "TextSizeButton", {-160, BOTTOM_Y}, 170, BUTTON_BLUE, nullptr);
    // WideButton returns only the button, so its label is found by the name given there, the
    // button's name plus "Label"; renaming one side breaks this lookup.
    panel->TextSizeValue = size->gameObject()->transform.Find("TextSizeButtonLabel")->gameObject()->GetComponent<UiLabel>();
    panel->TextSizeButton = size;
    panel->DefaultsButton = WideButton(board, "ControlsDefaults", {90, BOTTOM_Y}, 290, BUTTON_BLUE, "ControlsDefaults");
    panel->CloseButton = WideButton(board, "ControlsClose", {340, BOTTOM_Y}, 170, BUTTON_GREEN, "ControlsClose");
    root->SetActive(false);
    return panel;
}

}  // namespace kav::ControlsPanelLayout
