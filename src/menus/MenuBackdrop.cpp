/*
 * Lays the farm pictures under a panel as sprites, back to front by depth, and places the game's
 * name. Both functions register their art before making sprites that refer to it by name.
 * Positions are canvas units from the panel's middle, with y growing upward.
 */
#include "menus/MenuBackdrop.h"

#include <memory>

#include "fight/arena/FarmArena.h"
#include "menus/MenuArt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSprite.h"

namespace kav::MenuBackdrop {

namespace {
// 21:9 at 768 high is 1792 wide; a little more keeps the edges off screen.
constexpr float WIDTH = 1900;
// Half of the 768 canvas height. The sky adds 40 to the full height, 20 beyond each edge.
constexpr float HALF_HEIGHT = 384;
}  // namespace

using UiBuild::Sprite;

void Build(GameObject* panel) {
    RegisterFarmArt();
    Sprite(panel, "BackdropSky", "Farm/Sky", {0, 0}, {WIDTH, 2 * HALF_HEIGHT + 40}, 0);
    Sprite(panel, "BackdropSun", "Farm/Sun", {-560, 210}, {230, 230}, 1);
    struct Cloud {
        Vector2 at, size;
    };
    const Cloud clouds[] = {{{-260, 270}, {260, 130}}, {{420, 300}, {320, 150}}, {{760, 170}, {220, 110}},
                            {{-780, 150}, {240, 120}}};
    for (const Cloud& c : clouds) Sprite(panel, "BackdropCloud", "Farm/Cloud", c.at, c.size, 2);
    Sprite(panel, "BackdropHillsFar", "Farm/HillsFar", {0, -150}, {WIDTH, 300}, 3);
    Sprite(panel, "BackdropHillsNear", "Farm/HillsNear", {0, -230}, {WIDTH, 290}, 4);
    // The ground spans y -395 to -305, past the lower edge at -384, and the grass spans -320 to
    // -280, so it hides the seam with the hills.
    Sprite(panel, "BackdropGround", "Farm/Ground", {0, -350}, {WIDTH, 90}, 5);
    Sprite(panel, "BackdropGrass", "Farm/GrassFringe", {0, -300}, {WIDTH, 40}, 5);
}

UiSprite* Title(GameObject* parent, Vector2 at, float height, int depth) {
    MenuArt::Register();
    // The lettering's own proportions; a missing font gives an empty picture
    // and a plain rectangle would be worse than nothing.
    std::shared_ptr<RgbaImage> picture = Resources::TryLoad<RgbaImage>(MenuArt::TITLE);
    // The fallback 3.5 only gives the sprite a sensible size; it is hidden below in that case. A
    // 600 by 150 picture at height 100 becomes 400 wide.
    const float aspect = picture && !picture->Empty()
                             ? static_cast<float>(picture->width) / static_cast<float>(picture->height)
                             : 3.5f;
    UiSprite* title = Sprite(parent, "GameTitle", MenuArt::TITLE, at, {height * aspect, height}, depth);
    if (!picture || picture->Empty()) title->gameObject()->SetActive(false);
    return title;
}

}  // namespace kav::MenuBackdrop
