#include "menus/ButtonClickController.h"

#include "menus/CharacterSelectionPanel.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiTweenPosition.h"
#include "platform/ui/UiTweenScale.h"

namespace kav {

// What a click does, by type:
//   MainMenuSettingsTree_Open     the parent panel slides to PanelSettingsMinX
//                                 (when its x is above 0) or PanelSettingsMaxX,
//                                 and the button turns to 180° or 0°
//   MainMenuTable_QuickPlay,
//   MainMenuTable_Multiplayer     nothing
//   CharacterSelection_Back       the carousel springs back and slides away
//   CharacterSelection_SelectCharacter   selects race valueInt on the carousel
//   EggSelection_EggSelect        the button moves and grows to positionNext
//                                 and scaleNext; the other object shows
//   EggSeletion_PlayGame          loads "LoadingFromMenuToGame"
//   Game_RestartToMenu            loads "MainMenu01"
//   anything else                 logs "No control for button <type>"

void ButtonClickController::Start() {
    button_ = gameObject()->GetComponent<UiButton>();
    if (UiButton* b = button_.get()) b->onClick.Subscribe(this, &ButtonClickController::Clicked);
    if (buttonType == ButtonType::MainMenuSettingsTree_Open) {
        if (const Transform* parent = gameObject()->transform.parent())
            PanelSettingsMinX = parent->localPosition().x;
    }
}

void ButtonClickController::OnDestroy() {
    if (UiButton* b = button_.get()) b->onClick.Unsubscribe(this, &ButtonClickController::Clicked);
}

void ButtonClickController::OnClick() {
    switch (buttonType) {
        case ButtonType::MainMenuSettingsTree_Open: SettingsTreeOpen(); break;
        case ButtonType::MainMenuTable_QuickPlay:
        case ButtonType::MainMenuTable_Multiplayer: break;
        case ButtonType::CharacterSelection_Back: CharacterSelectionBack(); break;
        case ButtonType::CharacterSelection_SelectCharacter: {
            Log::Info("Select character {}", valueInt);
            GameObject* o = otherObjectToInterract.get();
            auto* carousel = o ? o->GetComponentInChildren<CharacterSelectionPanel>() : nullptr;
            if (carousel) carousel->SelectCharacter(valueInt);
            else Log::Warn("ButtonClickController: {} names no race carousel", gameObject()->name);
            break;
        }
        case ButtonType::EggSelection_EggSelect: EggSelect(); break;
        case ButtonType::EggSeletion_PlayGame: SceneManager::LoadScene("LoadingFromMenuToGame"); break;
        case ButtonType::Game_RestartToMenu: SceneManager::LoadScene("MainMenu01"); break;
        default: Log::Error("No control for button {}", static_cast<int>(buttonType)); break;
    }
}

void ButtonClickController::SettingsTreeOpen() {
    Transform* parent = gameObject()->transform.parent();
    if (!parent) return;
    const bool open = parent->localPosition().x > 0;
    Vector3 to = parent->localPosition();
    to.x = open ? PanelSettingsMinX : PanelSettingsMaxX;
    UiTweenPosition* slide = UiTweenPosition::Begin(parent->gameObject(), SLIDE_SECONDS, to);
    slide->SetStartToCurrentValue();
    Vector3 turn = gameObject()->transform.localEulerAngles();
    turn.z = open ? 180.f : 0.f;
    Tweens::RotateLocal(gameObject(), turn, SLIDE_SECONDS);
}

void ButtonClickController::CharacterSelectionBack() {
    if (GameObject* o = otherObjectToInterract.get()) {
        UiSpringMover* spring = o->GetComponent<UiSpringMover>();
        if (!spring) spring = o->AddComponent<UiSpringMover>();
        spring->target.y = 0;
        spring->strength = 10;
        spring->SetEnabled(true);
    }
    GameObject* panel = otherObjectToInterract2.get();
    if (!panel) return;
    UiScrollView* scroll = panel->GetComponent<UiScrollView>();
    if (scroll) scroll->SetEnabled(false);
    Vector3 out = panel->transform.localPosition();
    out.x = PANEL_OUT_X;
    UiTweenPosition* slide = UiTweenPosition::Begin(panel, SLIDE_SECONDS, out);
    // Put back at once for its next showing: at the origin, scrolling again,
    // its tween set to slide in from the right, its parent hidden.
    panel->transform.SetPosition({});
    if (scroll) scroll->SetEnabled(true);
    slide->from = {PANEL_OUT_X, 0, 0};
    slide->to = {0, 0, 0};
    slide->SetEnabled(true);
    if (Transform* parent = panel->transform.parent()) parent->gameObject()->SetActive(false);
}

void ButtonClickController::EggSelect() {
    UiTweenPosition* move = UiTweenPosition::Begin(gameObject(), SLIDE_SECONDS, positionNext);
    move->SetStartToCurrentValue();
    UiTweenScale* grow = UiTweenScale::Begin(gameObject(), SLIDE_SECONDS, scaleNext);
    grow->SetStartToCurrentValue();
    if (GameObject* o = otherObjectToInterract.get()) o->SetActive(true);
}

}  // namespace kav
