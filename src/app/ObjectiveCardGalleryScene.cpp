/*
 * Shows objective cards filled from the live tracker beside a level-up card that plays later.
 * BuildGallery creates the widgets and hands them to the behaviour, whose Start fills the three
 * cards and schedules the level-up sequence. The tracker must exist by then, otherwise the cards
 * stay as built and nothing is scheduled.
 */
#include "app/ObjectiveCardGalleryScene.h"

#include "menus/MissionCardFiller.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/ObjectiveCardLayout.h"
#include "menus/PopUpWidgets.h"
#include "menus/VersusArt.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"

namespace kav {

namespace {

constexpr float CARD_STEP = 130;
constexpr float LEVEL_UP_AT = 1;

class ObjectiveCardGallery : public Behaviour {
public:
    Ref<ObjectiveCardFiller> cards[3];
    Ref<MissionCardFiller> levelUp;

protected:
    void Start() override {
        ObjManager* tracker = ObjManager::TryInstance();
        if (!tracker) return;
        const ObjectiveHolder* shown[3] = {tracker->CurrentObjectiveList[ObjManager::DAILY_SLOT],
                                           tracker->CurrentObjectiveList[1], &tracker->DailyCompleteObj};
        // The cards are reached through references that are checked at each use, so a card that is
        // missing is simply passed over.
        for (int i = 0; i < 3; ++i)
            if (ObjectiveCardFiller* card = cards[i].get()) card->SetObjective(shown[i]);
        // A second fill with another objective marks the middle card "New".
        if (ObjectiveCardFiller* card = cards[1].get()) card->SetObjective(tracker->CurrentObjectiveList[2]);
        Invoke("LevelUp", LEVEL_UP_AT, [this] {
            // Works on a copy, so setting the level below leaves the tracker's own objective
            // alone. If the slot is empty, a default objective is played instead.
            ObjectiveHolder done;
            if (ObjManager* t = ObjManager::TryInstance(); t && t->CurrentObjectiveList[1])
                done = *t->CurrentObjectiveList[1];
            // (19 + 1) / 10 × 200 + 2000 gold: twenty coins.
            done.LevelStarted = 19;
            if (MissionCardFiller* card = levelUp.get()) card->PlayLevelUpSequence(done, nullptr);
        });
    }
};

void BuildGallery(Scene&) {
    GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Bytes(40, 60, 110);
    GameObject* root = GameObject::Create("ObjectiveCardGalleryRoot");
    root->AddComponent<UiRoot>();
    // The behaviour is added before its cards are built, so its Start has to run after this
    // function has filled in the references.
    auto* gallery = root->AddComponent<ObjectiveCardGallery>();
    GameObject* panel = PopUpWidgets::Child(root, "ObjectiveCardGalleryPanel");
    panel->AddComponent<UiPanel>()->depth = 1;
    VersusArt::Register();
    PopUpWidgets::Sprite(panel, "GalleryBackdrop", VersusArt::BACKDROP, {}, {1900, 800}, 0);
    // The cards stack downwards from y = 150 in steps of 130, which puts them at 150, 20 and -110.
    for (int i = 0; i < 3; ++i)
        gallery->cards[i] = ObjectiveCardLayout::Build(panel, {-290, 150 - CARD_STEP * static_cast<float>(i)},
                                                       "ObjFiller" + std::to_string(i + 1));
    GameObject* levelUpPlace = PopUpWidgets::Child(panel, "LevelUpPlace", {220, 0});
    gallery->levelUp = ObjectiveCardLayout::BuildLevelUpCard(levelUpPlace);
}

}  // namespace

void RegisterObjectiveCardGalleryScene() { SceneManager::Register("ObjectiveCardGallery", 107, BuildGallery); }

}  // namespace kav
