/*
 * Sets up a farm arena fight in which key presses start super powers on demand. Registration hands
 * SceneManager a build function, which lays out the arena and adds one behaviour that polls the
 * keys on each update. A press looks up the running fight, the egg on the chosen side and its
 * power controller afresh, so no pointer is kept between frames and a press without a fight does
 * nothing.
 */
#include "app/PowersGalleryScene.h"

#include <array>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/arena/ArenaBuilder.h"
#include "fight/arena/FarmArena.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/input/Input.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {

// Shared by the arena layout and the registration, so the scene carries one index in both places.
constexpr int GALLERY_BUILD_INDEX = 102;
constexpr float DIZZY_SECONDS = 3;
// A key's position is cast to RaceTypes, so the order here has to follow that enum. COMPUTER_KEYS
// needs the same length, because one loop indexes both arrays.
constexpr std::array<Key, 8> PLAYER_KEYS{Key::Num1, Key::Num2, Key::Num3, Key::Num4,
                                         Key::Num5, Key::Num6, Key::Num7, Key::Num8};
constexpr std::array<Key, 8> COMPUTER_KEYS{Key::Q, Key::W, Key::E, Key::R, Key::T, Key::Y, Key::U, Key::I};

/// Fires a race's power on either egg when its key goes down.
class PowersGallery : public Behaviour {
protected:
    void Update() override {
        for (int race = 0; race < static_cast<int>(PLAYER_KEYS.size()); ++race) {
            if (Input::GetKeyDown(PLAYER_KEYS[static_cast<size_t>(race)])) Fire(true, static_cast<RaceTypes>(race));
            if (Input::GetKeyDown(COMPUTER_KEYS[static_cast<size_t>(race)])) Fire(false, static_cast<RaceTypes>(race));
        }
        if (Input::GetKeyDown(Key::Z))
            if (auto* p = Powers(false)) p->GetDizzy(DIZZY_SECONDS);
        if (Input::GetKeyDown(Key::X))
            if (auto* p = Powers(true)) p->GetDizzy(DIZZY_SECONDS);
    }

private:
    static EggController* Egg(bool user) {
        GameManager* fight = Singleton<GameManager>::TryInstance();
        return fight ? (user ? fight->EggControllerUser.get() : fight->EggControllerOpponent.get()) : nullptr;
    }
    // Null when there is no fight, no egg on that side or no controller on the egg. A non-null
    // result therefore means Egg(user) was found too, which is why Fire tests only this one.
    static EggSuperPowerController* Powers(bool user) {
        EggController* egg = Egg(user);
        return egg ? egg->gameObject()->GetComponent<EggSuperPowerController>() : nullptr;
    }
    static void Fire(bool user, RaceTypes race) {
        EggController* egg = Egg(user);
        EggSuperPowerController* powers = Powers(user);
        if (!powers) return;
        // Tested before SelectedEgg is touched, so an ignored press leaves the egg as it was.
        if (EggSuperPowerController::PowerActive || powers->Frozen()) {
            Log::Info("PowersGallery: a power runs or the egg is held; {} ignored", RaceTypeName(race));
            return;
        }
        // The egg fights on with its own look; only the power it fires changes.
        if (EggTypeManager* catalogue = EggTypeManager::TryInstance())
            for (EggGuyData* e : catalogue->ListOfAllEggsTotal)
                if (e->Race && e->Race->RaceType == race) {
                    // The first catalogue egg of the race is taken. Without a catalogue or a match
                    // SelectedEgg stays, and PlaySuperPowerHelper runs with the present one.
                    egg->SelectedEgg = e;
                    break;
                }
        powers->PlaySuperPowerHelper();
    }
};

void BuildPowersGallery(Scene& scene) {
    ArenaLayout layout = FarmArenaLayout();
    layout.sceneName = "PowersGallery";
    layout.buildIndex = GALLERY_BUILD_INDEX;
    ArenaBuilder::Build(scene, layout);
    GameObject::Create("Powers Gallery")->AddComponent<PowersGallery>();
}

}  // namespace

void RegisterPowersGalleryScene() {
    RegisterFarmArt();
    SceneManager::Register("PowersGallery", GALLERY_BUILD_INDEX, BuildPowersGallery);
}

}  // namespace kav
