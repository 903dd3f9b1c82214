/*
 * Builds the egg catalogue once on waking, then answers lookups from it. The races arrive through
 * the constructor; BuildCatalogue links and numbers the eggs, marks the free ones owned, derives
 * their stats and fills two pointer lists sorted by level. The lookups return pointers into
 * EggRace and its egg lists, so those vectors must not be resized or reordered after the build.
 * Separately, a scene listener waits for the menu and loads images in the background after a
 * delay.
 */
#include "core/EggTypeManager.h"

#include <algorithm>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RgbaImage.h"

namespace kav {

GameEvent EggTypeManager::RaceUnlocked;
GameEvent EggTypeManager::EggUnlocked;

EggTypeManager::EggTypeManager(EggCatalogueContent content)
    : EggRace(std::move(content.races)),
      MaxEggCountPerRace(content.maxEggCountPerRace),
      contentProblems(std::move(content.problems)) {}

EggTypeManager::EggTypeManager() : EggTypeManager(EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath())) {}

EggTypeManager* EggTypeManager::TryInstance() { return Singleton<EggTypeManager>::TryInstance(); }

void EggTypeManager::Awake() {
    // Built on waking rather than at the first frame, so that scene objects
    // made in the same frame find a finished catalogue in their own Awake.
    BuildCatalogue();
    SceneManager::sceneLoaded.Subscribe(this, &EggTypeManager::HandleSceneLoaded);
    listening_ = true;
}

void EggTypeManager::OnDestroy() {
    // The event is static and can outlive this object, so a handler left behind would be called on
    // a destroyed manager. The flag skips this when Awake never subscribed.
    if (listening_) SceneManager::sceneLoaded.Unsubscribe(this, &EggTypeManager::HandleSceneLoaded);
    listening_ = false;
}

void EggTypeManager::BuildCatalogue() {
    // A second run would multiply the prices by 10 again, 50 becoming 500 and then 5000, so later
    // calls return at once.
    if (built_) return;
    built_ = true;

    ListOfAllEggsTotal.clear();
    for (std::size_t p = 0; p < EggRace.size(); ++p) {
        EggRaceData& race = EggRace[p];
        for (std::size_t j = 0; j < race.GuyList.size(); ++j) {
            EggGuyData& egg = race.GuyList[j];
            egg.Race = &race;
            egg.indexInRace = static_cast<std::int32_t>(j);
            // With a stride of 100, egg 3 of the race at position 2 gets 3 + 2 × 100 = 203.
            // Numbers stay unique only while no race holds more eggs than the stride. The position
            // in the vector counts here, not race.Index, which the saved keys use.
            egg.indexAll = static_cast<std::int32_t>(j) + static_cast<std::int32_t>(p) * MaxEggCountPerRace;
            ListOfAllEggsTotal.push_back(&egg);
            egg.Price *= 10;
        }
        race.Price *= 10;
    }

    // The owned flags are written and flushed once for the whole build rather
    // than once per flag: the result on disk is the same, without a dozen
    // synchronous commits at every start. A flag already set is left alone.
    EncryptedStore& store = Prefs::Encrypted();
    // Writes only flags that are not yet set, so a start that finds them all set adds nothing to
    // save.
    auto own = [&store](const std::string& key) {
        if (!store.GetBool(key, false)) store.SetBool(key, true);
    };
    if (!EggRace.empty()) own(EggRace[0].BoughtKey());
    for (EggRaceData& race : EggRace) {
        // Relies on every race having at least one egg, since front() on an empty vector is
        // undefined.
        own(race.GuyList.front().BoughtKey());
        if (race.isBonusRace) {
            own(race.BoughtKey());
            for (EggGuyData& egg : race.GuyList) own(egg.BoughtKey());
        }
        // Init reads Race and indexInRace, so it has to come after the loop that links the eggs.
        for (EggGuyData& egg : race.GuyList) egg.Init();
    }
    if (store.IsDirty()) store.Save();

    // GetHighestRaceForLevel depends on this ascending order, and the filtered list below inherits
    // it.
    std::stable_sort(ListOfAllEggsTotal.begin(), ListOfAllEggsTotal.end(),
                     [](const EggGuyData* a, const EggGuyData* b) { return a->MinLvlRequared < b->MinLvlRequared; });
    ListOfAllGameEggs.clear();
    for (EggGuyData* egg : ListOfAllEggsTotal)
        if (!egg->Race->InAppOnly) ListOfAllGameEggs.push_back(egg);

    Log::Info("Catalogue: {} races, {} eggs ({} game eggs)", EggRace.size(), ListOfAllEggsTotal.size(),
              ListOfAllGameEggs.size());
}

EggRaceData* EggTypeManager::GetRaceFromType(RaceTypes type) {
    EggTypeManager* m = Singleton<EggTypeManager>::Instance();
    if (!m) return nullptr;
    for (EggRaceData& race : m->EggRace)
        if (race.RaceType == type) return &race;
    return nullptr;
}

EggRaceData* EggTypeManager::GetHighestRaceForLevel(int level) {
    EggTypeManager* m = Singleton<EggTypeManager>::Instance();
    if (!m) return nullptr;
    EggGuyData* last = nullptr;
    // The list ascends by level, so the last match is the highest. For levels 1, 3, 3, 7 and a
    // player at 5, the second egg of level 3 wins.
    for (EggGuyData* egg : m->ListOfAllGameEggs)
        if (egg->MinLvlRequared <= level) last = egg;
    if (last) return last->Race;
    if (m->ListOfAllGameEggs.empty()) {
        Log::Error("GetHighestRaceForLevel: the catalogue has no game eggs");
        return nullptr;
    }
    Log::Error("GetHighestRaceForLevel: no game egg is unlocked at level {}; using the first", level);
    return m->ListOfAllGameEggs.front()->Race;
}

EggGuyData* EggTypeManager::GetSelectedEggOfRace(EggRaceData* race) {
    if (!race || race->GuyList.empty()) {
        Log::Error("GetSelectedEggOfRace: no race given");
        return nullptr;
    }
    std::int32_t i = race->LastChoosenGuyIndex();
    if (i < 0) i = 0;
    // A stored index past the race's eggs (a damaged store, or a catalogue
    // that lost eggs) would read outside the list.
    if (i >= static_cast<std::int32_t>(race->GuyList.size())) {
        Log::Warn("GetSelectedEggOfRace: stored egg {} of race {} does not exist; using 0", i, race->Index);
        i = 0;
    }
    return &race->GuyList[static_cast<std::size_t>(i)];
}

GameObject* EggTypeManager::CreateShowEggInstance(EggGuyData* egg) {
    if (!egg || !egg->Race) {
        Log::Error("CreateShowEggInstance: no egg given");
        return nullptr;
    }
    auto model = Resources::Load<Template>(egg->Race->ModelFull);
    if (!model) return nullptr;
    // No pointer to the new object is kept here; the caller receives it and decides how long it
    // stays.
    GameObject* shown = model->Instantiate();
    if (!shown) return nullptr;
    egg->EggTexture();  // loads the skin once; renderers find it by name
    for (MeshRenderer* r : shown->GetComponentsInChildren<MeshRenderer>(true))
        r->material().mainTexture = egg->TextureResourceName;
    for (Collider* c : shown->GetComponents<Collider>()) GameObject::Destroy(c);
    return shown;
}

void EggTypeManager::PreLoadRaceImages() {
    for (const EggRaceData& race : EggRace) {
        // Each request replaces the one before it in pendingLoad_, so only the latest is held
        // here, and nothing in this class waits for it.
        pendingLoad_ = Resources::LoadAsync<RgbaImage>(race.RaceProfileImageName);
        // Bonus races never count as unlocked, so they get their portrait loaded but not their
        // skins.
        if (!race.isUnlocked()) continue;
        for (const EggGuyData& egg : race.GuyList) pendingLoad_ = Resources::LoadAsync<RgbaImage>(egg.TextureResourceName);
    }
}

void EggTypeManager::HandleSceneLoaded(std::string sceneName) {
    if (sceneName != MENU_SCENE) return;
    Invoke("PreLoadRaceImages", PRELOAD_DELAY, [this] { PreLoadRaceImages(); });
}

}  // namespace kav
