/*
 * Builds both eggs when the arena loads, runs the round clock and supplies further opponents on
 * request. Start picks a character for each side, makes an egg from templates, dresses it with the
 * character's models and trail, and leaves it rising as a kinematic body. A timer then calls
 * EggControlStart, which gives the eggs to physics and sets GameInProgress, the flag that lets
 * Update count down. The opponent's references are overwritten by each spawn, so later steps act
 * on the newest egg. Missing content is mostly logged and passed over; the check for absent eggs
 * waits until EggControlStart.
 */
#include "fight/GameManager.h"

#include <algorithm>
#include <memory>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/FightFacts.h"
#include "core/GameClock.h"
#include "core/GameEventManager.h"
#include "core/OpponentFacts.h"
#include "core/PlayerLevel.h"
#include "core/TwoPlayerPicks.h"
#include "core/UserManager.h"
#include "fight/EggController.h"
#include "fight/EggCrackHandler.h"
#include "fight/EggRotateController.h"
#include "fight/FlyEffectHelper.h"
#include "fight/MapMainHandler.h"
#include "fight/MatchManager.h"
#include "fight/MultiInputEggController.h"
#include "fight/SmoothFollow2D.h"
#include "fight/announcer/FightTextController.h"
#include "platform/base/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Tween.h"
#include "platform/render/MeshRenderer.h"

namespace kav {

// A reference to the flag in FightFacts, not a second variable: a write through either name is
// seen through both.
bool& GameManager::GameInProgress = FightFacts::GameInProgress;
EggGuyData* GameManager::StagedOpponentEgg = nullptr;

namespace {

// Null when the template cannot be loaded, so callers test the result before touching it.
GameObject* Instantiate(const std::string& templateName) {
    auto t = Resources::Load<Template>(templateName);
    return t ? t->Instantiate() : nullptr;
}

// The node at `path` ("Models/Full"): each name a direct child of the one before.
Transform* Child(GameObject* egg, const std::string& path) {
    // For "Models/Full" the first pass cuts at index 6 and looks for "Models"; the second finds no
    // slash, uses the path's length 11 as the end and looks for "Full". Start then becomes 12,
    // past the end, and the loop stops. A name that is not found makes t null, which ends the walk
    // early and logs the whole path.
    Transform* t = &egg->transform;
    size_t start = 0;
    while (t && start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        Transform* next = nullptr;
        for (Transform* c : t->children())
            if (c->gameObject()->name == name) {
                next = c;
                break;
            }
        t = next;
        start = slash + 1;
    }
    if (!t) Log::Error("The egg {} has no child \"{}\"", egg->name, path);
    return t;
}

// A model under `parent`, at its origin, unturned, at unit scale.
GameObject* PlaceModel(const std::string& templateName, Transform* parent) {
    GameObject* model = Instantiate(templateName);
    if (!model) return nullptr;
    // Parenting comes first because the three local values below are meant relative to this
    // parent.
    model->transform.SetParent(parent, false);
    model->transform.SetLocalPosition({0, 0, 0});
    model->transform.SetLocalEulerAngles({0, 0, 0});
    model->transform.SetLocalScale({1, 1, 1});
    return model;
}

bool IsEndless() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }
bool IsTwoPlayer() { return MatchManager::CurrentGameMode == MatchManager::GameType::Multi; }

// Without a MatchManager every fight counts as a new match, so nothing is carried over from an
// earlier one.
bool IsNewMatch() {
    const MatchManager* match = MatchManager::Instance.get();
    return !match || match->RoundCount <= 1;
}

// When no opponent pool chose the opponent (the headless simulation runs
// none), one is drawn for each match as the pool draws a profile's egg and
// kept for every round of the match.
EggGuyData* StandInOpponentEgg(const std::vector<EggGuyData*>& eggs) {
    // Static, so the choice outlives the arena scene, which is rebuilt each round. From round 2 on
    // it is returned as it stands; in round 1 a new draw replaces it.
    static EggGuyData* chosen = nullptr;
    if (chosen && !IsNewMatch()) return chosen;
    chosen = GameManager::DrawOpponentEggForLevel(eggs, PlayerLevel::Current());
    return chosen;
}

}  // namespace

EggGuyData* GameManager::DrawOpponentEggForLevel(const std::vector<EggGuyData*>& eggs, int level) {
    if (eggs.empty()) return nullptr;
    // Finds the last egg in the list that the level allows. The scan does not stop at a locked
    // egg, so the result is the strongest allowed one only while the list is in unlock order. If
    // no egg qualifies, the first one is used.
    int last = -1;
    for (size_t i = 0; i < eggs.size(); ++i)
        if (eggs[i]->MinLvlRequared <= level) last = static_cast<int>(i);
    if (last < 0) last = 0;
    // A random whole number from 0 to 3: three times in four the lowest is two below the strongest.
    const int lowest = Random::RangeInclusive(0, 3) != 0 ? last - 2 : 0;
    // With last = 6 the usual draw covers indexes 4 to 6 and the rare one 0 to 6. Near the start
    // of the list the lower bound goes negative and the clamp catches it: last = 1 draws from -1
    // to 1, so index 0 comes up for two of the three values.
    return eggs[static_cast<size_t>(std::max(0, Random::RangeInclusive(lowest, last)))];
}

float GameManager::TimeReaminingForEndOfRound() {
    GameManager* gm = Singleton<GameManager>::TryInstance();
    return gm ? gm->timeRemainig : TIME_ROUND;
}

EggGuyData* GameManager::ChoosenEggGuy() { return UserManager::ChoosenEggGuy(); }

// The tests run in order of priority and the first that applies decides. The catalogue is checked
// before them all, so an empty one gives null even when an egg is staged. Null makes Start skip
// the opponent, and EggControlStart later goes back to the menu.
EggGuyData* GameManager::ChooseOpponentEgg() {
    EggTypeManager* catalogue = Singleton<EggTypeManager>::Instance();
    if (!catalogue || catalogue->ListOfAllGameEggs.empty()) {
        Log::Error("The catalogue has no game eggs; the fight cannot be built");
        return nullptr;
    }
    if (FightFacts::TutorialInAction || IsEndless()) return catalogue->ListOfAllGameEggs.front();
    // Must come before the pool: a two-player match takes its second egg from the players' picks
    // and does not use the pool's opponent.
    if (IsTwoPlayer()) return ChooseSecondPlayerEgg();
    if (StagedOpponentEgg) return StagedOpponentEgg;
    if (EggGuyData* pooled = OpponentFacts::OpponentEggGuy()) return pooled;
    return StandInOpponentEgg(catalogue->ListOfAllEggsTotal);
}

EggGuyData* GameManager::ChooseSecondPlayerEgg() {
    if (StagedOpponentEgg) return StagedOpponentEgg;
    if (EggGuyData* picked = TwoPlayerPicks::PlayerEgg(1)) return picked;
    return ChoosenEggGuy();
}

EggGuyData* GameManager::ChoosePlayerEgg() {
    if (!FightFacts::TutorialInAction) return ChoosenEggGuy();
    EggTypeManager* catalogue = Singleton<EggTypeManager>::Instance();
    // The index is 4, so the list needs at least five eggs. The size check keeps the access below
    // within bounds.
    if (!catalogue || catalogue->ListOfAllGameEggs.size() <= TUTORIAL_PLAYER_EGG_INDEX) {
        Log::Error("The catalogue has too few game eggs for the tutorial; the fight cannot be built");
        return nullptr;
    }
    return catalogue->ListOfAllGameEggs[TUTORIAL_PLAYER_EGG_INDEX];
}

void GameManager::Awake() {
    GameEventManager::TriggerApplicationOpen();
    if (!GameClock::IsLowEndDevice()) Application::targetFrameRate = TARGET_FRAME_RATE;
    Application::keepScreenOn = true;
    timeRemainig = TIME_ROUND;
    // The flag is static and keeps its value across scene loads. Left true, it would let the round
    // clock run while the new eggs are still rising.
    GameInProgress = false;
}

// Undoes the setting made in Awake, so the screen is kept on only for the life of the arena.
void GameManager::OnDestroy() { Application::keepScreenOn = false; }

void GameManager::OnEnable() { GameEventManager::SetEnableVersusCamera.Subscribe(this, &GameManager::setEnableVersusCamera); }

void GameManager::OnDisable() {
    GameEventManager::SetEnableVersusCamera.Unsubscribe(this, &GameManager::setEnableVersusCamera);
}

void GameManager::Start() {
    // The opponent pool takes the next opponent of its queue for a new match,
    // unless the versus screen has just shown the player who it will be.
    if (!FightFacts::TutorialInAction && !IsEndless() && !IsTwoPlayer() && IsNewMatch() && !StagedOpponentEgg &&
        !OpponentFacts::TakeChosenForNextMatch())
        OpponentFacts::MatchOpponentWanted.Raise();
    if (EggGuyData* opponent = ChooseOpponentEgg()) SpawnOpponent(opponent);

    EggGuyData* character = ChoosePlayerEgg();
    if (character) {
        GameObject* egg = CreateEgg("Egg Player", SpawnPosition(SpawnPoint1), true, ControlTemplate(true));
        if (egg) {
            AssignEggToEggBase(egg, character);
            StartRise(egg, SpawnPosition(SpawnPoint1));
            EggObjectUser = Ref<GameObject>(egg);
            EggControllerUser = Ref<EggController>(egg->GetComponent<EggController>());
        }
    }
    // 1.0 + 2.5 = 3.5 seconds, the same sum as the delay and duration of the tween in StartRise;
    // change them together. The timer is set even when an egg could not be made, because
    // EggControlStart is what handles that case.
    Invoke("EggControlStart", timeDelayForCameraReadyAndStartGame + EggPopDuration, [this] { EggControlStart(); });
}

Vector3 GameManager::SpawnPosition(const Ref<GameObject>& point) {
    if (GameObject* p = point.get()) return p->transform.position();
    Log::Error("A spawn point of the fight scene is missing; using the arena's centre");
    return {0, 0, 0};
}

GameObject* GameManager::CreateEgg(const std::string& name, Vector3 at, bool isUserEgg,
                                   const std::string& componentTemplate) {
    GameObject* egg = Instantiate(EggBase);
    if (!egg) return nullptr;
    egg->name = name;
    egg->transform.SetPosition(at);
    egg->transform.SetRotationZ(0);
    if (auto* controller = egg->GetComponent<EggController>()) controller->isUserEgg = isUserEgg;
    else Log::Error("The egg template \"{}\" has no EggController", EggBase);
    if (!componentTemplate.empty())
        if (GameObject* component = Instantiate(componentTemplate)) {
            component->transform.SetParent(&egg->transform, false);
            // Players are numbered from 0: the user's side is player 0 and the opponent's side
            // player 1, matching PlayerEgg(1) in ChooseSecondPlayerEgg.
            if (auto* person = component->GetComponent<MultiInputEggController>()) person->player = isUserEgg ? 0 : 1;
        }
    return egg;
}

const std::string& GameManager::ControlTemplate(bool isUserEgg) const {
    // The tutorial is excluded explicitly, so it gets the single-player components even if the
    // current mode is still Multi.
    if (IsTwoPlayer() && !FightFacts::TutorialInAction) return EggMultiComponentPref;
    return isUserEgg ? EggUserComponentPref : EggAIComponentPref;
}

void GameManager::SpawnOpponent(EggGuyData* character) {
    const Vector3 spawn = SpawnPosition(SpawnPoint2);
    GameObject* egg = CreateEgg("Egg Opponent", spawn, false, ControlTemplate(false));
    if (!egg) return;
    AssignEggToEggBase(egg, character);
    // Two of the same egg: the opponent's shell alone is tinted.
    if (character == ChoosenEggGuy()) {
        // Works only after AssignEggToEggBase, which places the model whose renderer is looked up
        // here.
        if (Transform* full = Child(egg, "Models/Full"))
            if (auto* shell = full->gameObject()->GetComponentInChildren<MeshRenderer>(true))
                shell->material().color = SameEggOpponentColor;
    }
    StartRise(egg, spawn);
    EggObjectOpponent = Ref<GameObject>(egg);
    EggControllerOpponent = Ref<EggController>(egg->GetComponent<EggController>());
}

// Turns the bare egg template into one character. The race supplies models, weight and trail,
// while the character supplies the texture. Each part is attached independently, so a missing node
// or template leaves out that part and the rest is still dressed.
void GameManager::AssignEggToEggBase(GameObject* egg, EggGuyData* character) {
    EggRaceData* race = character ? character->Race : nullptr;
    if (!race) {
        Log::Error("The egg {} has no character to wear", egg->name);
        return;
    }
    Transform* fullNode = Child(egg, "Models/Full");
    Transform* brokenNode = Child(egg, "Models/Broken");
    Transform* flyNode = Child(egg, "FlyEffect");
    auto* controller = egg->GetComponent<EggController>();

    if (GameObject* full = fullNode ? PlaceModel(race->ModelFull, fullNode) : nullptr) {
        if (auto* shell = full->GetComponentInChildren<MeshRenderer>(true)) {
            shell->material().mainTexture = character->TextureResourceName;
            if (controller) controller->transformEggForMaterial = Ref<MeshRenderer>(shell);
            // The crack handler sits on the "Models/Full" node itself, not in the model placed
            // below it, so it has to be told which renderer was just created.
            if (auto* crack = fullNode->gameObject()->GetComponent<EggCrackHandler>())
                crack->MeshToCrack = Ref<MeshRenderer>(shell);
        }
        if (controller) controller->rotateController = Ref<EggRotateController>(full->GetComponentInChildren<EggRotateController>(true));
    }
    if (GameObject* broken = brokenNode ? PlaceModel(race->ModelBreaking, brokenNode) : nullptr) {
        for (MeshRenderer* piece : broken->GetComponentsInChildren<MeshRenderer>(true))
            piece->material().mainTexture = character->TextureResourceName;
    }
    // Hidden after its pieces have been textured, and hidden even when the broken model could not
    // be loaded.
    if (brokenNode) brokenNode->gameObject()->SetActive(false);

    if (auto* body = egg->GetComponent<Rigidbody>()) body->SetMass(race->Weight);
    if (controller) controller->SelectedEgg = character;

    // The trail keeps the offset it was made with, under the egg's node.
    if (GameObject* trail = flyNode && !race->FlyEffect.empty() ? Instantiate(race->FlyEffect) : nullptr) {
        // Read while the trail has no parent, when its world position is simply its own offset.
        // After SetParent the world position would depend on the egg's place too.
        const Vector3 offset = trail->transform.position();
        trail->transform.SetParent(flyNode, false);
        trail->transform.SetLocalPosition(offset);
        if (controller) controller->FlyEffect = Ref<FlyEffectHelper>(trail->GetComponent<FlyEffectHelper>());
    }
}

// Kinematic first, so that gravity and contacts do not disturb the tween. With a spawn point at y
// = 2 the egg waits at y = -4 for one second, then rises for 2.5 seconds.
void GameManager::StartRise(GameObject* egg, Vector3 spawn) {
    if (auto* body = egg->GetComponent<Rigidbody>()) body->SetKinematic(true);
    egg->transform.SetPosition(spawn - Vector3{0, EGG_RISE_DEPTH, 0});
    Tweens::Move(egg, spawn, EggPopDuration).SetEase(Ease::OutCubic).SetDelay(timeDelayForCameraReadyAndStartGame);
}

void GameManager::EggControlStart() {
    GameObject* user = EggObjectUser.get();
    GameObject* opponent = EggObjectOpponent.get();
    // Leaving here keeps GameInProgress false and raises no round start, so the clock stays still
    // until the menu loads.
    if (!user || !opponent) {
        Log::Error("EggControlStart has null eggs");
        SceneManager::LoadScene(MENU_SCENE);
        return;
    }
    for (GameObject* egg : {opponent, user}) {
        // The rise ends now; its last step must not move the egg after physics took it.
        Tweens::Kill(egg, true);
        if (auto* body = egg->GetComponent<Rigidbody>()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    }
    if (SmoothFollow2D* camera = cameraScript.get()) camera->isMatchStarted = true;
    // Raised before the flag is set, so code running inside this event still reads GameInProgress
    // as false.
    GameEventManager::TriggerRoundStarted();
    GameInProgress = true;
}

void GameManager::Update() { RunRoundClock(); }

void GameManager::RunRoundClock() {
    // Neither the tutorial nor the endless mode has a clock.
    if (!GameInProgress || FightFacts::TutorialInAction || IsEndless()) return;
    // Tested before subtracting, so the clock never goes below zero. With 0.01 s left and a frame
    // of 0.016 s the branch is skipped, the clock is set to exactly 0 and the match is told to end
    // the round.
    if (timeRemainig - Time::deltaTime > 0) {
        timeRemainig -= Time::deltaTime;
        return;
    }
    timeRemainig = 0;
    if (MatchManager* match = MatchManager::Instance.get()) match->MatchEndCalculation();
    else Log::Error("The round clock ran out but there is no MatchManager to end the round");
}

// Either side's call uses up the claim: if the opponent hits first, a later call for the player
// returns false and counts nothing. The flag belongs to this scene's manager, whereas
// FirstHitCount is static and adds up across rounds.
bool GameManager::CheckFirstHit(bool isUser) {
    if (FirstHitCounted) return false;
    FirstHitCounted = true;
    if (isUser) {
        if (auto* announcer = Singleton<FightTextController>::TryInstance()) announcer->ShowFirstCrack(true);
        MatchManager::FirstHitCount++;
    }
    return true;
}

void GameManager::SpawnNewSurvivalEgg(int) {
    EggTypeManager* catalogue = Singleton<EggTypeManager>::Instance();
    if (!catalogue || catalogue->ListOfAllEggsTotal.empty()) return;
    const auto& eggs = catalogue->ListOfAllEggsTotal;
    // A player at level 5 can meet eggs that require up to level 25.
    const int myLevel = PlayerLevel::Current() + ENDLESS_LEVEL_ALLOWANCE;
    int last = -1;
    for (size_t i = 0; i < eggs.size(); ++i)
        if (eggs[i]->MinLvlRequared <= myLevel) last = static_cast<int>(i);
    // Unlike DrawOpponentEggForLevel, this gives every index from 0 to last the same chance. When
    // no egg qualifies, last is -1 and the clamp picks the first egg.
    SpawnOpponent(eggs[static_cast<size_t>(Random::RangeInclusive(0, std::max(last, 0)))]);
    Invoke("ReleaseOpponentEgg", EggPopDuration, [this] { ReleaseOpponentEgg(); });
    // Has to follow SpawnOpponent, which stores the new controller; its rotateController was
    // filled in while the egg was being dressed.
    if (EggController* c = EggControllerOpponent.get())
        if (EggRotateController* spin = c->rotateController.get()) spin->MakeTornodoEffect();
    if (MapMainHandler* arena = Singleton<MapMainHandler>::TryInstance()) arena->PlayEggRiseEffect();
}

void GameManager::ReleaseOpponentEgg() {
    // Looks the egg up when the timer fires, so it releases whichever opponent is current then.
    if (GameObject* egg = EggObjectOpponent.get())
        if (auto* body = egg->GetComponent<Rigidbody>()) body->SetKinematic(false);
}

void GameManager::setEnableVersusCamera(bool isEnable) {
    if (GameObject* cam = versusCamera.get()) cam->SetActive(isEnable);
}

}  // namespace kav
