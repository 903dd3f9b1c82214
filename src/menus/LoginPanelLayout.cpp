/*
 * Lays out the login panel in code and wires it to its LoginPanelHandler. Build makes an owner
 * object, the pop-up panel with its backdrop, and a board on which the picture, two fields,
 * message line and buttons sit, in offsets from the board's centre. Field and TextButton make the
 * repeated parts. The handler gets a reference to each widget it drives, and to the owner so that
 * closing can remove everything.
 */
#include "menus/LoginPanelLayout.h"

#include "menus/BlackOutColliderCloser.h"
#include "menus/EndGameArt.h"
#include "menus/LoginPanelHandler.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/YesNoArt.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTextField.h"
#include "services/FacebookInfoGuiHandle.h"
#include "core/SocialIdentity.h"

namespace kav::LoginPanelLayout {

namespace {

using namespace PopUpWidgets;

// Above the menus and the info panel, under the question dialog.
constexpr int PANEL_DEPTH = 350;
// Positions below are measured from the board's centre, so its edges are at ±330 across and ±280
// up and down.
constexpr float BOARD_W = 660, BOARD_H = 560;
constexpr float FIELD_W = 420, FIELD_H = 56;
// Moves the fields right to leave room for captions: a field spans -140 to 280.
constexpr float FIELD_X = 70;
constexpr float TEXT_FONT = 28;
const Color FIELD_COLOR = Color::Bytes(250, 246, 232);
const Color TEXT_COLOR = Color::Bytes(44, 52, 92);
const Color HINT_COLOR = Color::Bytes(150, 150, 165);
// Words on the board itself.
const Color BOARD_TEXT = Color::Bytes(232, 236, 255);
const Color SIGN_IN_COLOR = Color::Bytes(86, 190, 72);
const Color CREATE_COLOR = Color::Bytes(66, 132, 222);
const Color CLOSE_COLOR = Color::Bytes(214, 84, 72);

// A caption, then a field: its box takes taps and gives the focus, the
// text and caret sit in a clipping panel so a long text scrolls inside.
UiTextField* Field(GameObject* board, const std::string& name, float y, const char* captionKey,
                   const char* placeholderKey, bool masked, int maxCharacters) {
    // The centre falls at -330 + 110 = -220, so the 140 wide caption ends at -150, 10 short of the
    // field.
    Label(board, name + "Caption", {-BOARD_W / 2 + 40 + 70, y}, {140, 40}, 28, 2, MenuPalette::Gold, 2)->SetKey(captionKey);
    UiSprite* box = Sprite(board, name, EndGameArt::ROW, {FIELD_X, y}, {FIELD_W, FIELD_H}, 2, FIELD_COLOR);
    GameObject* boxObject = box->gameObject();
    boxObject->AddComponent<UiCollider>();
    auto* field = boxObject->AddComponent<UiTextField>();
    field->masked = masked;
    field->maxCharacters = maxCharacters;
    // Narrower than the clip panel (376 against 396), so text that fits this width also stays
    // inside the clipped area.
    field->width = FIELD_W - 44;

    GameObject* clip = Child(boxObject, name + "Clip");
    auto* panel = clip->AddComponent<UiPanel>();
    // The clip is a panel of its own and needs a depth above the main panel's, or the text could
    // fall behind its box.
    panel->depth = PANEL_DEPTH + 1;
    panel->clipping = true;
    panel->clipSize = {FIELD_W - 24, FIELD_H};

    // Gives -192, 6 inside the clip's left edge at -198. Text, placeholder and caret all start
    // here, so they line up.
    const float left = -FIELD_W / 2 + 18;
    auto* text = Child(clip, name + "Text", {left, 0})->AddComponent<UiLabel>();
    text->fontSize = TEXT_FONT;
    text->bold = false;
    // The pivot at the left middle makes the text grow to the right from that point; a centred one
    // would spread it both ways.
    text->pivot = {0, 0.5f};
    text->color = TEXT_COLOR;
    field->label = text;

    UiLabel* hint = Label(clip, name + "Placeholder", {left, 0}, {FIELD_W - 44, 40}, TEXT_FONT, 1, HINT_COLOR);
    hint->pivot = {0, 0.5f};
    hint->bold = false;
    hint->SetKey(placeholderKey);
    // The field holds the label, placeholder and caret as references, so it can work them though
    // they sit under the clip object.
    field->placeholder = hint;

    field->caret = Sprite(clip, name + "Caret", nullptr, {left, 0}, {3, 34}, 3, TEXT_COLOR);
    return field;
}

UiButton* TextButton(GameObject* board, const std::string& name, Vector2 at, Vector2 size, Color color,
                     const char* key) {
    UiButton* b = Button(board, name, EndGameArt::BUTTON, at, size, 2, color);
    // The caption hangs under the button's object and is inset from its size: a 270 by 84 button
    // leaves 240 by 58 for the words.
    Label(b->gameObject(), name + "Label", {0, 3}, {size.x - 30, size.y - 26}, 30, 3, Color::White(), 2)->SetKey(key);
    return b;
}

}  // namespace

LoginPanelHandler* Build() {
    // Everything else is built beneath this object, so destroying it takes the backdrop and board
    // along with the panel.
    GameObject* owner = GameObject::Create("LoginPanelOwner");
    GameObject* panel = PopUpPanel(owner, "LoginPanelRoot", "LoginPanel", PANEL_DEPTH);
    ModalBackdrop(panel, "LoginBackdrop", 0.6f);
    panel->AddComponent<BlackOutColliderCloser>();
    GameObject* board = Sprite(panel, "LoginBoard", YesNoArt::BOARD, {0, 0}, {BOARD_W, BOARD_H}, 1)->gameObject();
    Label(board, "LoginTitle", {0, 230}, {BOARD_W - 140, 56}, 42, 2, MenuPalette::Gold, 3)->SetKey("LoginTitle");

    // The centre is at -330 + 100 = -230, which leaves 48 between the board's left edge and the
    // 104 wide picture.
    UiSprite* picture = Sprite(board, "LoginPicture", SocialIdentity::DEFAULT_PICTURE, {-BOARD_W / 2 + 100, 132},
                               {104, 104}, 2);
    picture->gameObject()->AddComponent<FacebookInfoGuiHandle>();
    UiLabel* pictureHint = Label(board, "LoginPictureHint", {70, 132}, {FIELD_W, 76}, 24, 2, BOARD_TEXT);
    pictureHint->maxWidth = FIELD_W;
    pictureHint->SetKey("LoginPictureHint");

    // The references below must be filled in before the handler's Start runs, since it subscribes
    // to the widgets it finds and passes over empty ones.
    auto* handler = panel->AddComponent<LoginPanelHandler>();
    UiTextField* name = Field(board, "LoginNameField", 38, "LoginName", "LoginNamePlaceholder", false,
                              LoginPanelHandler::MAX_NAME_CHARACTERS);
    UiTextField* password = Field(board, "LoginPasswordField", -34, "LoginPassword", "LoginPasswordPlaceholder", true,
                                  LoginPanelHandler::MAX_PASSWORD_CHARACTERS);
    // The two fields form a ring, so moving on from the password comes back to the name.
    name->next = password;
    password->next = name;
    handler->NameField = name;
    handler->PasswordField = password;

    // Fits between the password field, which ends at -62, and the buttons, which begin at -148:
    // the line takes -74 to -134.
    UiLabel* message = Label(board, "LoginMessage", {0, -104}, {BOARD_W - 80, 60}, 24, 2, BOARD_TEXT);
    message->maxWidth = BOARD_W - 80;
    handler->Message = message;

    // Centres at ±150 with a width of 270 leave a gap of 30 between the two buttons.
    handler->SignInButton = TextButton(board, "LoginSignInButton", {-150, -190}, {270, 84}, SIGN_IN_COLOR, "LoginSignIn");
    handler->CreateButton = TextButton(board, "LoginCreateButton", {150, -190}, {270, 84}, CREATE_COLOR, "LoginCreate");
    // Centred at 278, 228, the 64 square keeps 20 clear of the board's top and right edges.
    UiButton* close = Button(board, "LoginCloseButton", EndGameArt::BUTTON, {BOARD_W / 2 - 52, BOARD_H / 2 - 52},
                             {64, 64}, 3, CLOSE_COLOR);
    Label(close->gameObject(), "LoginCloseGlyph", {0, 2}, {40, 40}, 34, 4, Color::White(), 2)->SetText("X");
    handler->CloseButton = close;
    handler->Owner = owner;
    return handler;
}

}  // namespace kav::LoginPanelLayout
