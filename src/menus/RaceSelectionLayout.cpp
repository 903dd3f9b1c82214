// The race carousel and the egg panel of the main menu: the carousel is a
// sideways scroll view whose panel a spring settles on one card; the egg
// panel holds four places for egg cards with their fact boards, and the
// large place of the chosen egg.

#include "menus/RaceSelectionLayout.h"

#include "menus/CharacterSelectionPanel.h"
#include "menus/EggCardArt.h"
#include "menus/RaceCardArt.h"
#include "menus/ManuEggCreationHelper.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/RaceCardLayout.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiSprite.h"

namespace kav::RaceSelectionLayout {

namespace {

using namespace PopUpWidgets;

// Above the menu's backdrop (its panel is 10); the egg panel above the
// carousel, so the chosen egg's card lies over the opened race card's tab.
constexpr int CAROUSEL_DEPTH = 11;
constexpr int EGG_PANEL_DEPTH = 12;
// 21:9 is 1792 wide at 768 high; the cards' tabs hang below the canvas's middle.
constexpr Vector2 CLIP_SIZE{1900, 900};
// The egg panel: four cards in a row right of the opened race card, each
// resting at (RETURN_X, RETURN_Y) of its place over its fact; the chosen egg
// large on the left under the race's name; the bottom right kept for the
// menu's fight button.
constexpr float CARD_X0 = -130, CARD_STEP = 182, CARD_Y = 150;
constexpr float BIG_X = -370, BIG_Y = -50, BIG_SCALE = 1;
constexpr float FACT_Y = -106, FACT_WIDTH = 170, FACT_HEIGHT = 150;
const Color FACT_COLOR = Color::Bytes(78, 96, 168, 240);

GameObject* BuildFactBoard() {
    RaceCardArt::Register();
    GameObject* root = GameObject::Create("EggBackground");
    UiSprite* board = Sprite(root, "EggFactBoard", RaceCardArt::FACT, {ManuEggCreationHelper::RETURN_X, FACT_Y},
                             {FACT_WIDTH, FACT_HEIGHT}, 1, FACT_COLOR);
    UiLabel* fact = Label(board->gameObject(), "EggFactLabel", {0, 0}, {FACT_WIDTH - 18, FACT_HEIGHT - 18}, 20, 2,
                          Color::White(), 1.5f);
    fact->maxWidth = FACT_WIDTH - 18;
    return root;
}

CharacterSelectionPanel* BuildCarousel(GameObject* mount) {
    GameObject* carousel = Child(mount, "RaceCarousel");
    auto* panel = carousel->AddComponent<UiPanel>();
    panel->depth = CAROUSEL_DEPTH;
    // Cut to the widest canvas: cards two places or more from the middle
    // are off screen, and their widgets are skipped rather than drawn. The
    // rebuild puts the row at x = CellWidth with no offset, so the region is
    // centred on the canvas from there.
    panel->clipping = true;
    panel->clipCenter = {-CharacterSelectionPanel::CellWidth, 0};
    panel->clipSize = CLIP_SIZE;
    auto* view = carousel->AddComponent<UiScrollView>();
    view->movement = UiScrollView::Movement::Horizontal;
    // The snap decides where the row settles: no coasting, no spring-back of the view's own.
    view->restrictWithinPanel = false;
    view->momentumAmount = 0;
    auto* spring = carousel->AddComponent<UiSpringMover>();
    spring->SetEnabled(false);
    auto* selection = carousel->AddComponent<CharacterSelectionPanel>();
    selection->CardPrefab = RaceCardLayout::MakeTemplate();
    Pool::CreatePool(selection->CardPrefab);
    selection->grid = Child(carousel, "RaceGrid");
    selection->scrollView = view;
    selection->springPanel = spring;
    selection->clippingPanel = panel;
    return selection;
}

// The helper lives on the mount itself: the menu's showing and hiding of
// its egg panel is the helper's.
ManuEggCreationHelper* BuildEggPanel(GameObject* root) {
    root->AddComponent<UiPanel>()->depth = EGG_PANEL_DEPTH;
    auto* eggs = root->AddComponent<ManuEggCreationHelper>();
    for (int i = 0; i < ManuEggCreationHelper::PLACE_COUNT; ++i) {
        const Vector2 card{CARD_X0 + CARD_STEP * static_cast<float>(i), CARD_Y};
        eggs->EggPlaceList.push_back(Child(root, "EggPlace" + std::to_string(i),
                                           card - Vector2{ManuEggCreationHelper::RETURN_X, ManuEggCreationHelper::RETURN_Y}));
    }
    GameObject* big = Child(root, "BigEggCardPlace", {BIG_X, BIG_Y});
    big->transform.SetLocalScale({BIG_SCALE, BIG_SCALE, 1});
    eggs->BigEggCardPlace = big;
    eggs->EggBackgroundTemplate = Template{EGG_BACKGROUND_TEMPLATE, BuildFactBoard};
    eggs->sound = root->AddComponent<AudioSource>();
    return eggs;
}

}  // namespace

CharacterSelectionPanel* Build(GameObject* carouselMount, GameObject* eggPanelMount) {
    if (!carouselMount || !eggPanelMount) {
        Log::Error("Race selection: the menu has no {} mount", carouselMount ? "egg panel" : "carousel");
        return nullptr;
    }
    // Painted while the title screen shows, so the first rebuild of the
    // carousel does not stall on the cards' pictures.
    RaceCardArt::Register();
    EggCardArt::Register();
    for (const std::string& name : RaceCardArt::Names()) Resources::LoadAsync<RgbaImage>(name);
    for (const std::string& name : EggCardArt::Names()) Resources::LoadAsync<RgbaImage>(name);
    CharacterSelectionPanel* selection = BuildCarousel(carouselMount);
    selection->EggSelectionPanel = BuildEggPanel(eggPanelMount);
    return selection;
}

}  // namespace kav::RaceSelectionLayout
