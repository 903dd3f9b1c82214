/*
 * Paints the question dialog's pictures in code, mostly from rounded rectangles laid over one
 * another from back to front. Register, Names and Paint all read one table of names and painters,
 * so a new picture needs a painter and a row there.
 */
#include "menus/YesNoArt.h"

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"
#include "platform/render/ProceduralTexture.h"

namespace kav {

namespace {

using PaintedArt::RoundRect;

RgbaImage Board() {
    RgbaImage img(496, 320);
    RoundRect(img, 0, 0, 496, 320, 44, MenuPalette::Gold);
    RoundRect(img, 7, 7, 482, 306, 38, Color::Bytes(150, 104, 30));
    RoundRect(img, 11, 11, 474, 298, 35, MenuPalette::Navy);
    // Lighter toward the top, fading in steps too fine to see, so the board
    // reads as lit from above.
    constexpr int BANDS = 24;
    // The bands share one top edge and grow by 8 from 40 to 224 high, so the upper rows lie under
    // all 24 and get the most light. Their strength falls from 0.07 to about 0.003.
    for (int b = 0; b < BANDS; ++b) {
        const float top = 11 + static_cast<float>(b) * 8;
        const float fade = 1 - static_cast<float>(b) / BANDS;
        RoundRect(img, 11, 11, 474, top - 11 + 40, 35, Color(0.36f, 0.44f, 0.74f, 0.07f * fade));
    }
    return img;
}

RgbaImage Button() {
    RgbaImage img(180, 100);
    // The grey shape reaches 10 rows below the white face, 100 against 90, and shows as the
    // button's lower edge.
    RoundRect(img, 0, 4, 180, 96, 34, Color(0.45f, 0.45f, 0.45f, 1));
    RoundRect(img, 0, 0, 180, 90, 34, Color(1, 1, 1, 1));
    // The shine of the top edge.
    RoundRect(img, 14, 8, 152, 26, 13, Color(1, 1, 1, 0.9f));
    RoundRect(img, 0, 48, 180, 42, 34, Color(0.86f, 0.86f, 0.86f, 1));
    RoundRect(img, 0, 44, 180, 12, 0, Color(0.93f, 0.93f, 0.93f, 1));
    return img;
}

RgbaImage Card() {
    RgbaImage img(240, 320);
    RoundRect(img, 0, 0, 240, 320, 26, MenuPalette::Gold);
    RoundRect(img, 6, 6, 228, 308, 21, Color::Bytes(236, 240, 252));
    ProceduralTexture::DrawCircle(img, {0.5f, 0.42f}, 0.4f, 0.25f, Color(1, 1, 1, 0.9f));
    // The name band along the bottom.
    RoundRect(img, 6, 248, 228, 66, 21, MenuPalette::Navy);
    // Squares off the band's upper corners, 24 being more than the radius of 21; the lower ones
    // stay round to follow the card.
    RoundRect(img, 6, 248, 228, 24, 0, MenuPalette::Navy);
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {YesNoArt::BOARD, Board},
    {YesNoArt::BUTTON, Button},
    {YesNoArt::CARD, Card},
};

}  // namespace

void YesNoArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> YesNoArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage YesNoArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
