#include "app/GameContent.h"

#include "app/EffectsGalleryScene.h"
#include "app/EggCardGalleryScene.h"
#include "app/ObjectiveCardGalleryScene.h"
#include "app/VersusGalleryScene.h"
#include "app/PowersGalleryScene.h"
#include "app/FightReport.h"
#include "app/SandboxScene.h"
#include "core/EggTypeManager.h"
#include "core/GamePlayTime.h"
#include "core/ControlsPrefs.h"
#include "core/LanguageSetting.h"
#include "core/TextSizeSetting.h"
#include "core/Localization.h"
#include "core/UserManager.h"
#include "fight/EggPicturePainter.h"
#include "fight/EggSkinPainter.h"
#include "fight/EggTemplates.h"
#include "fight/announcer/FightTextContent.h"
#include "fight/arena/ArenaScenes.h"
#include "menus/DailyBonusHandler.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/ExitToMainMenuHelper.h"
#include "menus/UITutorialHelper.h"
#include "menus/LoadingScene.h"
#include "menus/LoginPanelHandler.h"
#include "menus/MainMenuScene.h"
#include "menus/TopBarLayout.h"
#include "menus/YesNoHandle.h"
#include "objectives/ObjManager.h"
#include "opponents/OpponentManager.h"
#include "store/AdsManager.h"
#include "store/StoreHandler.h"
#include "store/StoreManager.h"
#include "services/FacebookManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/sdk/Device.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSystem.h"
#include "powers/content/PowerTemplates.h"
#include "services/PushManager.h"

namespace kav::GameContent {

namespace {

// Every scene has its question dialog.
void AddQuestionDialog(std::string) { YesNoHandle::AddToScene(); }
// ... and its store screen.
void AddStoreScreen(std::string) { StoreHandler::AddToScene(); }

}  // namespace

void RegisterScenes() {
    RegisterSandboxScene();
    RegisterEffectsGalleryScene();
    RegisterPowersGalleryScene();
    RegisterEggCardGalleryScene();
    RegisterObjectiveCardGalleryScene();
    RegisterVersusGalleryScene();
    RegisterArenaScenes();
    LoadingScene::Register();
    MainMenuScene::Register();
    // What an arena brings after a match and for a pause.
    EndGameGuiHandler::Register();
    ExitToMainMenuHelper::Register();
    UITutorialHelper::Register();
    TopBarLayout::Register();
    PowerTemplates::RegisterPowerTemplates();
    EggTemplates::Register();
}

void CreateLongLivedManagers(bool opponentPool) {
    // Interface labels with a key show the localisation table's text.
    UiLabel::SetTranslator([](std::string_view key) { return Localization::Get(key); });
    // ... and follow a language change at once (subscribed once, however
    // often the managers are made).
    Localization::LanguageChanged.Unsubscribe(&UiLabel::RefreshTranslations);
    Localization::LanguageChanged.Subscribe(&UiLabel::RefreshTranslations);
    FightReport::Track();
    SceneManager::sceneLoaded.Unsubscribe(&AddQuestionDialog);
    SceneManager::sceneLoaded.Subscribe(&AddQuestionDialog);
    SceneManager::sceneLoaded.Unsubscribe(&AddStoreScreen);
    SceneManager::sceneLoaded.Subscribe(&AddStoreScreen);
    FacebookManager::LoginPanelRequested.Unsubscribe(&LoginPanelHandler::Open);
    FacebookManager::LoginPanelRequested.Subscribe(&LoginPanelHandler::Open);
    // Once per process: a second call (a tool, a test) finds them alive.
    if (EggTypeManager::TryInstance()) return;
    LanguageSetting::Start(Device::PreferredLanguage());
    TextSizeSetting::Start();
    ControlsPrefs::Load();
    Localization::ReportMissingTexts(FightTextContent::TextKeys(), "the fight");
    GameObject* managers = GameObject::Create("LongLivedManagers");
    GameObject::DontDestroyOnLoad(managers);
    auto* catalogue = managers->AddComponent<EggTypeManager>();
    EggSkinPainter::RegisterSkins(catalogue->ListOfAllEggsTotal);
    EggPicturePainter::Register(catalogue->EggRace);
    managers->AddComponent<UserManager>();
    // After the wallet: a kept session's first login pays into it.
    managers->AddComponent<FacebookManager>();
    // Before the wallet's sign-in, 0.1 s after start, so it hears the outcome.
    if (opponentPool) managers->AddComponent<OpponentManager>();
    managers->AddComponent<StoreManager>();
    managers->AddComponent<AdsManager>();
    // Listens before the store manager's daily check, a second after start.
    managers->AddComponent<DailyBonusHandler>();
    managers->AddComponent<GamePlayTime>();
    // After the catalogue and the wallet: loading the slots reads both.
    managers->AddComponent<ObjManager>();
    managers->AddComponent<PushManager>();
}

std::string StartScene() { return LoadingScene::START_SCENE; }

void BeforeUpdate() { UiSystem::ProcessInput(); }

void DrawInterface(RenderBackend& backend) { UiSystem::Draw(backend); }

nlohmann::json Report() { return FightReport::Build(); }

}  // namespace kav::GameContent
