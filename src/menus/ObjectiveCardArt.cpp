/*
 * Paints the cards' four pictures by stacking rounded rectangles, and ties each painter to its
 * name in one table. Registering, listing and painting by name all go through that table, so a new
 * picture needs a painter, a name constant and a row there. The painters share no state.
 */
#include "menus/ObjectiveCardArt.h"

#include "menus/MenuPalette.h"
#include "platform/render/PaintedArt.h"

namespace kav {

namespace {

using PaintedArt::RoundRect;

RgbaImage Plate() {
    RgbaImage img(420, 118);
    RoundRect(img, 0, 0, 420, 118, 22, MenuPalette::Gold);
    RoundRect(img, 5, 5, 410, 108, 18, Color::Bytes(150, 104, 30));
    RoundRect(img, 8, 8, 404, 102, 16, Color::Bytes(246, 240, 222));
    // A soft shine along the top edge.
    RoundRect(img, 16, 12, 388, 22, 11, Color(1, 1, 1, 0.55f));
    return img;
}

RgbaImage Band() {
    RgbaImage img(200, 130);
    RoundRect(img, 0, 6, 200, 124, 28, Color(0.5f, 0.5f, 0.5f, 1));
    RoundRect(img, 0, 0, 200, 122, 28, Color(1, 1, 1, 1));
    RoundRect(img, 12, 8, 176, 26, 13, Color(1, 1, 1, 0.9f));
    RoundRect(img, 0, 64, 200, 58, 28, Color(0.88f, 0.88f, 0.88f, 1));
    return img;
}

RgbaImage Ribbon() {
    RgbaImage img(96, 40);
    RoundRect(img, 0, 2, 96, 38, 12, Color::Bytes(120, 20, 24));
    RoundRect(img, 0, 0, 96, 35, 12, Color::Bytes(222, 52, 48));
    RoundRect(img, 8, 4, 80, 10, 5, Color(1, 1, 1, 0.35f));
    return img;
}

RgbaImage Skip() {
    RgbaImage img(120, 56);
    RoundRect(img, 0, 3, 120, 53, 26, Color(0.45f, 0.45f, 0.45f, 1));
    RoundRect(img, 0, 0, 120, 50, 25, Color(1, 1, 1, 1));
    RoundRect(img, 10, 5, 100, 14, 7, Color(1, 1, 1, 0.9f));
    // Two small triangles pointing right: a fast-forward mark on the right.
    const Color mark(0.2f, 0.2f, 0.25f, 0.85f);
    for (int t = 0; t < 2; ++t)
        for (int y = 0; y < 20; ++y) {
            // The row's width grows to the middle and shrinks again: y = 0 gives 1 pixel, y = 9
            // and 10 give 10, y = 19 gives 1. The left edge stays put, so the tip points right.
            const int half = y < 10 ? y : 19 - y;
            RoundRect(img, 84.f + t * 12.f, 15.f + y, half + 1.f, 1, 0, mark);
        }
    return img;
}

const PaintedArt::Entry ENTRIES[] = {
    {ObjectiveCardArt::PLATE, Plate},
    {ObjectiveCardArt::BAND, Band},
    {ObjectiveCardArt::RIBBON, Ribbon},
    {ObjectiveCardArt::SKIP, Skip},
};

}  // namespace

void ObjectiveCardArt::Register() { PaintedArt::Register(ENTRIES); }

std::vector<std::string> ObjectiveCardArt::Names() { return PaintedArt::Names(ENTRIES); }

RgbaImage ObjectiveCardArt::Paint(const std::string& name) { return PaintedArt::Paint(ENTRIES, name); }

}  // namespace kav
