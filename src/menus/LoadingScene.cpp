/*
 * Builds the loading screen's object tree and gives the scene manager a builder for each of the
 * two start scenes. Register only hands the builders over; the objects appear when one of them
 * runs. Build lays the backdrop and title first, then the arrows, then the tap area with its
 * label, and passes TutorialManager references to the arrows, button and label it works with.
 */
#include "menus/LoadingScene.h"

#include "menus/LoadingArrowMover.h"
#include "menus/MenuArt.h"
#include "menus/MenuBackdrop.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/TutorialManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "services/ObbLoader.h"

namespace kav::LoadingScene {

namespace {

using namespace PopUpWidgets;

constexpr float ARROWS_Y = -200, ARROW_STEP = 92, ARROW_SIZE = 84;
const Color SLOT_COLOR = Color(0.1f, 0.12f, 0.25f, 0.55f);

LoadingArrowMover* Arrows(GameObject* panel) {
    GameObject* row = Child(panel, "LoadingArrows", {0, ARROWS_Y});
    auto* mover = row->AddComponent<LoadingArrowMover>();
    for (int k = 0; k < 4; ++k) {
        // Subtracting 1.5 centres the four on the row: with a step of 92 they sit at -138, -46, 46
        // and 138.
        const Vector2 at{(static_cast<float>(k) - 1.5f) * ARROW_STEP, 0};
        // The dim slot shares its arrow's place and size one depth lower, so the part not yet
        // filled still shows as a shape.
        Sprite(row, "ArrowSlot" + std::to_string(k + 1), MenuArt::CHEVRON, at, {ARROW_SIZE, ARROW_SIZE}, 20, SLOT_COLOR);
        UiSprite* arrow = Sprite(row, "Arrow" + std::to_string(k + 1), MenuArt::CHEVRON, at, {ARROW_SIZE, ARROW_SIZE},
                                 21, MenuPalette::Gold);
        arrow->fillDirection = UiSprite::FillDirection::Horizontal;
        // Starts empty, so no arrow shows full before the mover's first Update.
        arrow->fillAmount = 0;
        mover->Arrows[static_cast<size_t>(k)] = arrow;
    }
    mover->Delay1 = ARROW_DELAYS[0];
    mover->Delay2 = ARROW_DELAYS[1];
    mover->Delay3 = ARROW_DELAYS[2];
    mover->Delay4 = ARROW_DELAYS[3];
    mover->DurationOfOne = ARROW_DURATION;
    mover->Sounds = {"fx/combo_tick", "fx/combo_tick", "fx/combo_tick", "fx/bar_full"};
    return mover;
}

}  // namespace

TutorialManager* Build() {
    MenuArt::Register();
    GameObject* loading = GameObject::Create("LoadingScreen");
    GameObject* root = Child(loading, "LoadingRoot");
    root->AddComponent<UiRoot>();
    GameObject* panel = Child(root, "LoadingPanel");
    panel->AddComponent<UiPanel>()->depth = 0;
    MenuBackdrop::Build(panel);
    MenuBackdrop::Title(panel, {0, 120}, 210, 10);

    auto* manager = loading->AddComponent<TutorialManager>();
    LoadingArrowMover* arrows = Arrows(panel);
    manager->ArrowMover = arrows;
    // The whole screen is the tap-to-continue button, a light veil over the
    // landscape; the label says so.
    UiSprite* tapArea = Sprite(panel, "ClickToButton", nullptr, {}, {4000, 2000}, 30, Color(0.02f, 0.03f, 0.1f, 0.22f));
    // At depth 30 the veil lies over the arrows (20 and 21), while the label at 31 stays clear of
    // it.
    manager->ClickToButton = tapArea->gameObject()->AddComponent<UiButton>();
    UiLabel* label = Label(panel, "ClickToLabel", {0, -300}, {700, 60}, 40, 31, Color::White(), 3);
    label->SetKey("TapToContinue");
    manager->ClickToLabel = label;
    Tweens::Scale(label->gameObject(), {1.08f, 1.08f, 1}, 0.6f).SetLoops(-1, true);
    return manager;
}

void Register() {
    // Each scene is checked by itself, so one that is already registered keeps its entry while the
    // other is still added.
    if (!SceneManager::Exists(START_SCENE)) {
        SceneManager::Register(START_SCENE, START_INDEX, [](Scene&) {
            GameObject::Create("StartScene")->AddComponent<ObbLoader>();
        });
    }
    if (!SceneManager::Exists(TutorialManager::SCENE_NAME))
        SceneManager::Register(TutorialManager::SCENE_NAME, TutorialManager::BUILD_INDEX, [](Scene&) { Build(); });
}

}  // namespace kav::LoadingScene
