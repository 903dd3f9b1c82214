/*
 * Puts five egg cards in a row, each with an egg picked to show another look, and announces a race
 * unlock over them later. BuildGallery picks from the live catalogue by ownership and player
 * level, so the eggs shown depend on the saved state. The catalogue must exist before the scene is
 * built: without it, or with fewer than two races, only the backdrop appears.
 */
#include "app/EggCardGalleryScene.h"

#include <string>

#include "core/EggTypeManager.h"
#include "core/PlayerLevel.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardLayout.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/PopUpWidgets.h"
#include "menus/VersusArt.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"

namespace kav {

namespace {

constexpr float STEP = 200;
constexpr float CARD_SCALE = 0.82f;
constexpr float UNLOCK_AT = 2;

class EggCardGallery : public Behaviour {
protected:
    void Start() override {
        Invoke("ShowUnlock", UNLOCK_AT, [] {
            // Looked up when the timer fires, not when it is set. The announcement is left out if
            // the catalogue, the pop-up or a second race is missing.
            EggTypeManager* catalogue = EggTypeManager::TryInstance();
            EggUnlockGUIHelper* popUp = EggUnlockGUIHelper::AddToScene();
            if (catalogue && popUp && catalogue->EggRace.size() > 1) popUp->ShowRaceUnlock(&catalogue->EggRace[1]);
        });
    }
};

void BuildGallery(Scene&) {
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Bytes(40, 60, 110);
    GameObject* root = GameObject::Create("EggCardGalleryRoot");
    root->AddComponent<UiRoot>();
    root->AddComponent<EggCardGallery>();
    GameObject* panel = PopUpWidgets::Child(root, "EggCardGalleryPanel");
    panel->AddComponent<UiPanel>()->depth = 1;
    VersusArt::Register();
    PopUpWidgets::Sprite(panel, "GalleryBackdrop", VersusArt::BACKDROP, {}, {1900, 800}, 0);

    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    // The cards below take eggs from the first and the second race, so both must exist.
    if (!catalogue || catalogue->EggRace.size() < 2) return;
    EggRaceData& first = catalogue->EggRace[0];
    EggRaceData& second = catalogue->EggRace[1];
    EggGuyData* locked = nullptr;
    // The first egg in list order that is above the player's level and not owned. If there is
    // none, the last egg of the last race stands in for it in the table below.
    for (EggGuyData* egg : catalogue->ListOfAllGameEggs)
        if (egg->MinLvlRequared > PlayerLevel::Current() && !egg->isBought()) {
            locked = egg;
            break;
        }
    EggGuyData* forSale = nullptr;
    // The loop runs to the end but keeps its first match: once forSale is set, later eggs leave it
    // as it is.
    for (EggGuyData& egg : first.GuyList)
        if (!egg.isBought() && egg.MinLvlRequared <= PlayerLevel::Current()) forSale = forSale ? forSale : &egg;
    // With no egg left to buy at this level, the race's last egg fills the place, whatever its
    // state. The list must not be empty.
    if (!forSale) forSale = &first.GuyList.back();
    EggGuyData* tired = &second.GuyList.front();
    // Changes the catalogue's own egg, not a copy, and does so before InitWithEgg so that the card
    // is set up with the heat in place.
    tired->SetCurrentHeat(1);

    // One row per card, from left to right. The last row may show the same egg as the first; the
    // opponent flag passed to InitWithEgg tells them apart.
    struct Shown {
        const char* caption;
        EggGuyData* egg;
        bool opponent;
    } shown[] = {{"Locked", locked ? locked : &catalogue->EggRace.back().GuyList.back(), false},
                 {"For sale", forSale, false},
                 {"Owned", &first.GuyList.front(), false},
                 {"Tired", tired, false},
                 {"Opponent", &catalogue->EggRace.back().GuyList.back(), true}};
    // The 5 is the number of rows in shown and the 2 is its middle index: x runs from -400 to 400.
    // A row added to the table needs both changed.
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2) * STEP;
        EggCardHandler* card = EggCardLayout::Build(panel, {x, -10});
        card->gameObject()->transform.SetLocalScale({CARD_SCALE, CARD_SCALE, 1});
        card->InitWithEgg(shown[i].egg, shown[i].opponent);
        card->StartComeInFromBelowAnimation();
        PopUpWidgets::Label(panel, std::string("Caption") + std::to_string(i), {x, 175}, {190, 36}, 28, 2,
                            Color::White(), 2)
            ->SetText(shown[i].caption);
    }
}

}  // namespace

void RegisterEggCardGalleryScene() { SceneManager::Register("EggCardGallery", 105, BuildGallery); }

}  // namespace kav
