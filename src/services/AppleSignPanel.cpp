/*
 * Draws the panel's pictures in code and assembles the Apple login panel from game objects. Build
 * registers the pictures, creates the AppleSign behaviour and fills its loginMenu with references
 * as the widgets are made, so that the behaviour's Start finds them. The behaviour sits under
 * `owner` and the widgets under `panelParent`, which lets the panel be hidden without switching
 * off the object that pumps the plug-in.
 */
#include "services/AppleSignPanel.h"

#include <cmath>
#include <numbers>

#include "menus/CloseCollidersWithBlackOut.h"
#include "menus/EndGameArt.h"
#include "menus/PopUpWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "services/AppleSign.h"

namespace kav {

namespace {

using namespace PopUpWidgets;

constexpr float PLATE_W = 470, PLATE_H = 62;
constexpr int DEPTH = 12;
const Color PLATE_COLOR = Color::Bytes(30, 30, 34);
const Color MESSAGE_COLOR = Color::Bytes(236, 236, 240);

// A ring of twelve dashes, brighter toward the head, so its turning reads
// as progress.
RgbaImage Spinner() {
    constexpr int SIZE = 96;
    constexpr int DASHES = 12;
    RgbaImage img(SIZE, SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            // Pixel centres are mapped to -0.5..0.5 around the middle of the picture, so the radii
            // below are fractions of its size.
            const float u = (static_cast<float>(x) + 0.5f) / SIZE - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / SIZE - 0.5f;
            const float r = std::hypot(u, v);
            if (r < 0.26f || r > 0.46f) continue;
            // Angle measured clockwise on screen from the top, 0..1 of a turn.
            float turn = std::atan2(u, -v) / (2 * std::numbers::pi_v<float>);
            // atan2 gives the left half of the ring negative turns: -0.25, the leftmost point,
            // becomes 0.75 and so falls in slot 9 of 12.
            if (turn < 0) turn += 1;
            const float slot = turn * DASHES;
            const float within = slot - std::floor(slot);
            // The first 62 % of each slot is dash and the rest is gap.
            if (within > 0.62f) continue;
            // The head dash is the last slot; the tail fades out behind it.
            const float brightness = 0.2f + 0.8f * (std::floor(slot) + 1) / DASHES;
            // Softens the inner and outer rims over 0.02 of the size, about two pixels: the cover
            // is 0.5 at radius 0.27 and full from 0.28 to 0.44.
            const float edge = std::min({(r - 0.26f) / 0.02f, (0.46f - r) / 0.02f, 1.f});
            ProceduralTexture::Blend(img, x, y, Color::White().WithAlpha(brightness), edge);
        }
    return img;
}

// The corner radius of 15 is half the height, which rounds the ends fully. It is painted white so
// that the sprite's colour can tint it.
RgbaImage Plate() {
    RgbaImage img(215, 30);
    PaintedArt::RoundRect(img, 0, 0, 215, 30, 15, Color::White());
    return img;
}

constexpr PaintedArt::Entry ART[] = {{AppleSignPanel::SPINNER, Spinner}, {AppleSignPanel::PLATE, Plate}};

}  // namespace

AppleSign* AppleSignPanel::Build(GameObject* owner, GameObject* panelParent, Vector2 at) {
    // The widgets below refer to their pictures by name, so both sets are registered first.
    PaintedArt::Register(ART);
    EndGameArt::Register();
    GameObject* holder = Child(owner, "AppleSign");
    // AppleSign's Start subscribes to the button in loginMenu, so the menu must be filled before
    // Start runs.
    auto* sign = holder->AddComponent<AppleSign>();
    AppleSign::LoginMenu& menu = sign->loginMenu;

    GameObject* panel = Child(panelParent, "AppleSignPanel", at);
    menu.Panel = panel;

    GameObject* buttonGroup = Child(panel, "AppleButtonGroup");
    menu.AppleButtonParent = buttonGroup;
    UiButton* button = Button(buttonGroup, "AppleSignInButton", EndGameArt::BUTTON, {}, {PLATE_W, PLATE_H + 10}, DEPTH,
                              PLATE_COLOR);
    button->gameObject()->AddComponent<CloseCollidersWithBlackOut>();
    Label(button->gameObject(), "AppleSignInLabel", {0, 3}, {PLATE_W - 48, PLATE_H - 22}, 28, DEPTH + 1,
          Color::White(), 2)
        ->SetKey("MenuLoginApple");
    menu.AppleButton = button;

    GameObject* loading = Child(panel, "AppleLoadingMessage");
    menu.LoadingMessageParent = loading;
    Sprite(loading, "AppleLoadingPlate", PLATE, {}, {PLATE_W, PLATE_H}, DEPTH, PLATE_COLOR.WithAlpha(0.88f));
    constexpr float ICON = 38;
    // Left edge -235, margin 12 and half the icon 19 put the icon's centre at -204.
    const float iconX = -PLATE_W / 2 + 12 + ICON / 2;
    menu.LoadingIcon = Sprite(loading, "AppleLoadingIcon", SPINNER, {iconX, 0}, {ICON, ICON}, DEPTH + 1,
                              Color::Bytes(255, 196, 64))
                           ->gameObject();
    // The message fills the plate right of the icon; a long translation is
    // drawn smaller rather than leaving the plate.
    const float textLeft = iconX + ICON / 2 + 10;
    // With textLeft at -175 and this at 223, the label is 398 wide and centred at 24.
    const float textRight = PLATE_W / 2 - 12;
    menu.LoadingMessageLabel = Label(loading, "AppleLoadingLabel", {(textLeft + textRight) / 2, 2},
                                     {textRight - textLeft, PLATE_H - 24}, 24, DEPTH + 1, MESSAGE_COLOR, 0);
    // The message starts hidden; AppleSign shows it when a state of the panel calls for it.
    loading->SetActive(false);
    return sign;
}

}  // namespace kav
