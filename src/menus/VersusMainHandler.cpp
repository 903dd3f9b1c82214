/*
 * Runs one opening of the versus screen, from OnEnable to the switch into the arena scene.
 * OnEnable resets what an earlier opening left, restarts the entrance tweens and takes one of
 * three branches: two players, the endless line-up or the roll of opponent cards. The timers set
 * by ScheduleArena run beside the roll and do not wait for it, so the roll has to finish before
 * the switch. PreloadMap and LoadGameScene share LevelLoader: the first holds the scene back, the
 * second lets it in. Hiding the screen cancels both timers and roll.
 */
#include "menus/VersusMainHandler.h"

#include <cmath>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/GameClock.h"
#include "core/OpponentFacts.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/VersusCardHandler.h"
#include "menus/VersusLayout.h"
#include "opponents/OpponentHolder.h"
#include "opponents/OpponentManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweener.h"

namespace kav {

namespace {
constexpr int TARGET_FRAME_RATE = 60;
constexpr const char* LOAD_GAME_SCENE = "LoadGameScene";
constexpr const char* TAKE_SCREENSHOT = "TakeScreenShot";
constexpr const char* PRELOAD_MAP = "PreloadMap";
}  // namespace

std::string VersusMainHandler::RacePicture(const EggGuyData* egg) {
    return egg && egg->Race ? egg->Race->RaceProfileImageName : std::string();
}

// C++ gives -1 as the remainder of a negative odd number; adding 2 and taking the remainder again
// makes it 1, so -3 gives GameScene02 just as 3 does.
const char* VersusMainHandler::ArenaFor(int wholeSeconds) {
    return ((wholeSeconds % 2) + 2) % 2 == 0 ? "GameScene01" : "GameScene02";
}

void VersusMainHandler::Awake() {
    if (!GameClock::IsLowEndDevice()) Application::targetFrameRate = TARGET_FRAME_RATE;
}

void VersusMainHandler::OnEnable() {
    if (!playerFilled_) {
        // The player's card is filled once, when the screen is first shown.
        playerFilled_ = true;
        if (VersusCardHandler* player = PlayerCard.get()) {
            if (TwoPlayers()) FillPlayerOne(*player);
            else player->InitForPlayer();
        }
        if (UiSprite* race = PlayerRaceSprite.get()) race->textureName = RacePicture(UserManager::ChoosenEggGuy());
    }
    Log::Info("Versus screen: the menu music would stop here (there is no music manager yet)");

    // A second opening starts clean: the first opening's roll, its scheduled
    // calls and its cards are gone, and the stack counts from the start again.
    CancelInvoke();
    StopAllCoroutines();
    ClearEnemyCards();
    lastEnemyCardIndex = FIRST_ENEMY_CARD_INDEX;
    rollChanges_ = 0;
    rollStopped_ = false;
    stoppedOn_.reset();

    for (const Ref<UiTweener>& ref : EntranceTweens)
        if (UiTweener* tween = ref.get()) {
            tween->SetEnabled(true);
            tween->ResetToBeginning();
            tween->PlayForward();
        }

    // In a two-player match the opening ends here: the pool is left alone, and ShowPlayerTwo sets
    // the title, the card and the timers itself.
    if (TwoPlayers()) {
        ShowPlayerTwo();
        return;
    }
    const bool endless = MatchManager::CurrentGameMode == MatchManager::GameType::Endless;
    if (UiSprite* sprite = EnemyRaceSprite.get()) sprite->gameObject()->SetActive(false);
    if (UiLabel* title = TitleLabel.get()) title->SetKey(endless ? ENDLESS_KEY : FINDING_KEY);
    OpponentManager* pool = Singleton<OpponentManager>::Instance();
    if (pool) pool->SelectRandomOpponent();

    if (GameObject* line = EndlessRaces.get()) line->SetActive(endless);
    if (!endless) {
        rollRoutine_ = StartCoroutine(StartEnemyCards());
        return;
    }
    const EggTypeManager* catalogue = EggTypeManager::TryInstance();
    // Slot j shows race j of the catalogue. With five races, slots 0 to 4 get their pictures;
    // races beyond the last slot are not shown.
    for (std::size_t j = 0; j < EndlessRaceImages.size(); ++j)
        if (UiSprite* image = EndlessRaceImages[j].get())
            image->textureName = catalogue && j < catalogue->EggRace.size() ? catalogue->EggRace[j].RaceProfileImageName : "";
    ScheduleArena();
    if (UiLabel* l = MultiCounterLabel.get()) l->gameObject()->SetActive(false);
}

void VersusMainHandler::OnDisable() {
    CancelInvoke();
    StopAllCoroutines();
}

void VersusMainHandler::OnDestroy() { StopAllCoroutines(); }

void VersusMainHandler::ScheduleArena() {
    // The times count from this call, so the order of these lines does not matter: the preload
    // comes at 1 s, the switch at 8.4 s. The roll stops at about 4.4 s, which leaves about 4 s to
    // see the opponent.
    Invoke(LOAD_GAME_SCENE, LOAD_GAME_SCENE_AT, [this] { LoadGameScene(); });
    Invoke(TAKE_SCREENSHOT, SCREENSHOT_AT, [this] { TakeScreenShot(); });
    Invoke(PRELOAD_MAP, PRELOAD_AT, [this] { PreloadMap(); });
}

Routine VersusMainHandler::StartEnemyCards() {
    ScheduleArena();
    if (UiLabel* l = MultiCounterLabel.get()) l->gameObject()->SetActive(false);
    co_await Wait(FIRST_CARD_WAIT);

    OpponentManager* pool = Singleton<OpponentManager>::Instance();
    if (!pool || !pool->CurrentOpponent()) {
        Log::Warn("Versus screen: no opponent pool; the card does not roll");
        co_return;
    }
    VersusCardHandler* main = AddEnemyCard(*pool->CurrentOpponent(), MAIN_CARD_DEPTH);
    main->StartEggRotation();
    if (GameObject* part = main->FirstGroupSecond.get()) part->SetActive(false);
    // The card is held by a Ref across the waits, as it can be destroyed between two steps; the
    // loop asks for it anew each time.
    Ref<VersusCardHandler> mainRef(main);

    float w = FIRST_ROLL_WAIT;
    std::shared_ptr<OpponentHolder> p = pool->GetPlayerToShowOnly();
    // Increments before use: 41 becomes 42 for the first stacked card, and ten cards end at 51.
    // These depths must stay below 100, since a card with that depth is taken for the main one.
    AddEnemyCard(*p, ++lastEnemyCardIndex);
    co_await Wait(w);
    while (true) {
        p = pool->GetPlayerToShowOnly();
        if (VersusCardHandler* card = mainRef.get()) {
            card->ChangeOpponent(*p);
            card->StartEggRotation();
        }
        ++rollChanges_;
        w *= ROLL_SLOW_DOWN;
        AddEnemyCard(*p, ++lastEnemyCardIndex);
        // The wait grows from 0.23 to 0.2645, 0.304 and so on; it is 0.704 after the eighth change
        // and 0.809 after the ninth, where the loop ends without waiting again.
        if (w >= ROLL_STOPS_AT_WAIT) break;
        co_await Wait(w);
    }

    // The profile now on the main card replaces the pool's earlier pick, so the fight is against
    // the opponent the player saw last.
    pool->SetOpponent(p);
    OpponentFacts::ChosenForNextMatch();
    stoppedOn_ = p;
    rollStopped_ = true;
    if (UiSprite* sprite = EnemyRaceSprite.get()) {
        sprite->textureName = RacePicture(p->OpponentEggGuy);
        sprite->gameObject()->SetActive(true);
    }
    if (UiLabel* title = TitleLabel.get()) title->SetKey(FOUND_KEY);
}

VersusCardHandler* VersusMainHandler::AddEnemyCard(const OpponentHolder& profile, int depth) {
    const bool isMain = depth == MAIN_CARD_DEPTH;
    VersusCardHandler* card = VersusLayout::AddEnemyCard(this, depth);
    card->InitWithOpponentInfo(profile);
    if (!isMain)
        if (GameObject* part = card->FirstGroupFirst.get()) GameObject::Destroy(part);
    return card;
}

void VersusMainHandler::ClearEnemyCards() {
    GameObject* place = EnemyCardPlace.get();
    if (!place) return;
    // A copy of the child list, so that destroying the cards cannot disturb the loop.
    const std::vector<Transform*> cards = place->transform.children();
    for (Transform* child : cards) GameObject::Destroy(child->gameObject());
}

int VersusMainHandler::enemyCardCount() const {
    const GameObject* place = EnemyCardPlace.get();
    if (!place) return 0;
    int n = 0;
    // Cards already marked for destruction are left out, so a count right after ClearEnemyCards
    // does not include the old ones.
    for (const Transform* child : place->transform.children())
        if (!child->gameObject()->isDestroying()) ++n;
    return n;
}

void VersusMainHandler::PreloadMap() {
    const char* arena = ArenaFor(static_cast<int>(Time::time));
    LevelLoader = SceneManager::LoadSceneAsync(arena);
    if (LevelLoader) LevelLoader->allowSceneActivation = false;
    CleanResources();
}

void VersusMainHandler::CleanResources() {
    const int freed = Resources::UnloadUnused();
    // Memory is given back as the resources are released; there is no
    // collector to run after them.
    Log::Info("Versus screen: {} unused resources freed before the arena", freed);
}

void VersusMainHandler::LoadGameScene() {
    Log::Info(LOADING_LOG);
    // The arena chosen at the preload is kept even if the parity has changed since: preloaded at
    // 13.0 s it is GameScene02, though 20 whole seconds at the switch would give GameScene01.
    if (LevelLoader) {
        LevelLoader->allowSceneActivation = true;
        return;
    }
    // The arena was never preloaded (the screen was opened less than a
    // second before): load it now.
    SceneManager::LoadScene(ArenaFor(static_cast<int>(Time::time)));
}

}  // namespace kav
