// The race carousel and the egg panel of the main menu: the carousel is a
// sideways scroll view whose panel a spring settles on one card; the egg
// panel holds four places for egg cards with their fact boards, and the
// large place of the chosen egg.

#include "menus/RaceSelectionLayout.h"

#include "menus/CharacterSelectionPanel.h"
#include "menus/EndGameArt.h"
#include "menus/ManuEggCreationHelper.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/RaceCardLayout.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiSprite.h"

namespace kav::RaceSelectionLayout {

namespace {

using namespace PopUpWidgets;

constexpr int CAROUSEL_DEPTH = 12;
constexpr float CAROUSEL_Y = 24;
// The egg panel: four places in a row right of the opened race card, the
// chosen egg large on the left under the race's name.
constexpr float PLACE_X0 = -110, PLACE_STEP = 170, PLACE_Y = 70;
constexpr float BIG_X = -370, BIG_Y = -40;
constexpr float FACT_Y = -190, FACT_WIDTH = 160, FACT_HEIGHT = 150;
const Color FACT_COLOR = Color::Bytes(64, 78, 138, 235);

GameObject* BuildFactBoard() {
    GameObject* root = GameObject::Create("EggBackground");
    UiSprite* board = Sprite(root, "EggFactBoard", EndGameArt::ROW, {0, FACT_Y}, {FACT_WIDTH, FACT_HEIGHT}, 1,
                             FACT_COLOR);
    UiLabel* fact = Label(board->gameObject(), "EggFactLabel", {0, 0}, {FACT_WIDTH - 18, FACT_HEIGHT - 18}, 20, 2,
                          Color::White(), 1.5f);
    fact->maxWidth = FACT_WIDTH - 18;
    return root;
}

Template EggCardTemplate() {
    // The egg card widget's own template (found by name once the egg card is built).
    return Template{"EggCardPref", nullptr};
}

CharacterSelectionPanel* BuildCarousel(GameObject* mount, const Template& eggCard) {
    GameObject* carousel = Child(mount, "RaceCarousel", {0, CAROUSEL_Y});
    auto* panel = carousel->AddComponent<UiPanel>();
    panel->depth = CAROUSEL_DEPTH;
    auto* view = carousel->AddComponent<UiScrollView>();
    view->movement = UiScrollView::Movement::Horizontal;
    // The snap decides where the row settles: no coasting, no spring-back of the view's own.
    view->restrictWithinPanel = false;
    view->momentumAmount = 0;
    auto* spring = carousel->AddComponent<UiSpringMover>();
    spring->SetEnabled(false);
    auto* selection = carousel->AddComponent<CharacterSelectionPanel>();
    selection->CardPrefab = RaceCardLayout::MakeTemplate(eggCard);
    Pool::CreatePool(selection->CardPrefab);
    selection->grid = Child(carousel, "RaceGrid");
    selection->scrollView = view;
    selection->springPanel = spring;
    selection->clippingPanel = panel;
    return selection;
}

ManuEggCreationHelper* BuildEggPanel(GameObject* mount, const Template& eggCard) {
    GameObject* root = Child(mount, "EggPanel");
    auto* eggs = root->AddComponent<ManuEggCreationHelper>();
    for (int i = 0; i < ManuEggCreationHelper::PLACE_COUNT; ++i)
        eggs->EggPlaceList.push_back(
            Child(root, "EggPlace" + std::to_string(i), {PLACE_X0 + PLACE_STEP * static_cast<float>(i), PLACE_Y}));
    eggs->BigEggCardPlace = Child(root, "BigEggCardPlace", {BIG_X, BIG_Y});
    eggs->EggCardTemplate = eggCard;
    eggs->EggBackgroundTemplate = Template{EGG_BACKGROUND_TEMPLATE, BuildFactBoard};
    return eggs;
}

}  // namespace

CharacterSelectionPanel* Build(GameObject* carouselMount, GameObject* eggPanelMount) {
    if (!carouselMount || !eggPanelMount) {
        Log::Error("Race selection: the menu has no {} mount", carouselMount ? "egg panel" : "carousel");
        return nullptr;
    }
    const Template eggCard = EggCardTemplate();
    CharacterSelectionPanel* selection = BuildCarousel(carouselMount, eggCard);
    selection->EggSelectionPanel = BuildEggPanel(eggPanelMount, eggCard);
    return selection;
}

}  // namespace kav::RaceSelectionLayout
