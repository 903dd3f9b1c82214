#pragma once
// EggTypeManager: the catalogue of races and egg characters. Everything that
// needs to know what an egg is — the fight scene building its eggs, the
// selection cards, the opponent pool, the buying flows, the objectives —
// reads the records held here.
//
// A long-lived manager: one instance, made once per process on an object that
// survives scene loads, reached through Singleton<EggTypeManager> (the static
// operations below use it). It takes the authored content when it is made
// (EggCatalogueReader) and builds the catalogue when it wakes, before any
// scene object starts:
//   - links each egg to its race, numbers it (indexInRace, indexAll) and
//     multiplies its price by 10; then the race's price by 10;
//   - marks owned: the race at position 0, the first egg of every race, and
//     bonus races with all their eggs (at every start, so they stay owned);
//   - derives every egg's tier, stats and heat constants (EggGuyData::Init);
//   - lists every egg sorted by MinLvlRequared (stable: equal levels keep
//     catalogue order), and the same list without InAppOnly races.
// Derived values are never recomputed. Records stay where they are for the
// manager's life, so pointers to them may be kept while it lives.
//
// When "MainMenu01" finishes loading, the race portraits and the skins of
// unlocked races are preloaded 0.7 s later.
//
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "core/EggCatalogueReader.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/GameEventManager.h"
#include "core/RaceTypes.h"
#include "platform/engine/Behaviour.h"

namespace kav {

class GameObject;
struct ResourceRequest;

class EggTypeManager : public Behaviour {
public:
    static constexpr int DEFAULT_MAX_EGG_COUNT_PER_RACE = 100;
    /// Seconds after the menu loads before the preloading starts.
    static constexpr float PRELOAD_DELAY = 0.7f;
    static constexpr const char* MENU_SCENE = "MainMenu01";

    explicit EggTypeManager(EggCatalogueContent content);
    /// Reads the shipped catalogue file.
    EggTypeManager();

    /// The races in catalogue order; position 0 is the starter race.
    std::vector<EggRaceData> EggRace;
    /// Stride of indexAll.
    int MaxEggCountPerRace = DEFAULT_MAX_EGG_COUNT_PER_RACE;
    /// Every egg, sorted by MinLvlRequared.
    std::vector<EggGuyData*> ListOfAllEggsTotal;
    /// ListOfAllEggsTotal without the eggs of InAppOnly races.
    std::vector<EggGuyData*> ListOfAllGameEggs;
    /// What the catalogue reader reported about the content.
    std::vector<std::string> contentProblems;

    /// Raised when a race or an egg is bought with gold. Process-wide.
    static GameEvent RaceUnlocked;
    static GameEvent EggUnlocked;

    /// The first race of that type; null when there is none (or no catalogue).
    static EggRaceData* GetRaceFromType(RaceTypes type);
    /// The race of the last game egg with MinLvlRequared ≤ level; when no game
    /// egg is that low (broken content, logged) the first game egg's race;
    /// null with no game eggs.
    static EggRaceData* GetHighestRaceForLevel(int level);
    /// race.GuyList[LastChoosenGuyIndex]; a stored index out of range (a
    /// negative one, or one past the race's eggs) reads as 0.
    static EggGuyData* GetSelectedEggOfRace(EggRaceData* race);
    /// A display egg: the race's ModelFull template with every mesh renderer
    /// wearing the egg's skin, and no collider on its root (children's
    /// colliders stay). Null (logged) when the template is missing.
    static GameObject* CreateShowEggInstance(EggGuyData* egg);

    // ---- buying with gold (EggTypeManagerBuying.cpp) ----
    using Bought = std::function<void(bool)>;
    /// Buys `egg` with gold. Gold short: the store opens on its gold page
    /// with the shortfall and `callback` hears false. Otherwise, with
    /// `ShowQuestion`, the purchase question is asked first and `callback`
    /// hears the answer once the purchase is done; without, the egg is bought
    /// at once and `callback` hears true. On Yes the price and the owned flag
    /// are checked again: gold that ran short meanwhile opens the gold page
    /// (false), and an egg owned meanwhile is not charged again (true).
    /// `callback` may be none.
    static void BuyEggCard(EggGuyData* egg, bool ShowQuestion, Bought callback);
    /// The purchase itself, unchecked: the analytics event, gold −= Price,
    /// the egg owned and chosen, all committed in one save; then EggUnlocked.
    /// Gold is written before the owned flag, so a save that never happens
    /// leaves neither.
    static void HandleBuyNowEgg(EggGuyData* egg);
    /// As BuyEggCard, for a race and its own price and question.
    static void BuyEggRace(EggRaceData* race, bool ShowQuestion, Bought callback);
    /// The purchase itself, unchecked: gold −= Price, the race owned, its last
    /// chosen egg 0 and its first egg chosen, in one save; then RaceUnlocked.
    static void HandleBuyNowRace(EggRaceData* race);

    /// Starts background loads: every race's portrait, and the skins of the
    /// eggs of unlocked races. The results warm the resource cache.
    void PreLoadRaceImages();

    /// The live catalogue without the missing-instance log line; null when
    /// there is none.
    static EggTypeManager* TryInstance();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildCatalogue();
    void HandleSceneLoaded(std::string sceneName);

    std::shared_ptr<ResourceRequest> pendingLoad_;
    bool built_ = false;
    bool listening_ = false;
};

}  // namespace kav
