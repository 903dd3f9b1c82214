#pragma once
// ButtonClickController: a scene button configured by its fields rather than
// by code — its ButtonType says what a click does (the table in the .cpp).
// Put it on an object with a UiButton. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;

class ButtonClickController : public Behaviour {
public:
    enum class ButtonType : int {
        MainMenuSettingsTree_Open = 0,
        MainMenuSettingsTree_Info = 1,
        MainMenuSettingsTree_Achivement = 2,
        MainMenuTable_QuickPlay = 3,
        MainMenuTable_Multiplayer = 4,
        CharacterSelection_Back = 5,
        CharacterSelection_SelectCharacter = 6,
        EggSelection_EggSelect = 7,
        EggSeletion_PlayGame = 8,
        Game_RestartToMenu = 9,
        NaN = 10,
    };
    /// Seconds the settings tree takes to slide.
    static constexpr float SLIDE_SECONDS = 0.3f;
    /// Where the race panel slides out to, local x.
    static constexpr float PANEL_OUT_X = 800;

    ButtonType buttonType = ButtonType::NaN;
    Ref<GameObject> otherObjectToInterract;
    Ref<GameObject> otherObjectToInterract2;
    Vector3 positionNext{};
    Vector3 rotationNext{};
    Vector3 scaleNext{1, 1, 1};
    int valueInt = 0;

    void OnClick();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Clicked(UiButton*) { OnClick(); }
    void SettingsTreeOpen();
    void CharacterSelectionBack();
    void EggSelect();

    Ref<UiButton> button_;
    float PanelSettingsMinX = -52;
    float PanelSettingsMaxX = 42;
};

}  // namespace kav
