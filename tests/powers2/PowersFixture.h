#pragma once
// The egg fight fixture with what the power objects need around them: their
// templates, the combo counter (to see which side a blow counted for) and
// a super power controller on every egg made.

#include "fight/InGameComboManager.h"
#include "fight_egg/EggFightFixture.h"
#include "powers/EggSuperPowerController.h"
#include "powers/content/PowerTemplates.h"

namespace kav::test {

class PowersFight : public EggFight {
protected:
    void SetUp() override {
        EggFight::SetUp();
        PowerTemplates::RegisterPowerTemplates();
        combo = InGameComboManager::Create({0, 5, 0}, {0, 6, 0});
        EggSuperPowerController::PowerActive.SetWithoutEvent(false);
    }
    void TearDown() override {
        EggSuperPowerController::PowerActive.SetWithoutEvent(false);
        EggFight::TearDown();
    }

    /// Both eggs of the given races (the player's at +x), in a round.
    void Arena(RaceTypes userRace, RaceTypes enemyRace, float userX = 4, float enemyX = -4) {
        userRaceData = race;
        userRaceData.RaceType = userRace;
        enemyRaceData = race;
        enemyRaceData.RaceType = enemyRace;
        player.Race = &userRaceData;
        opponent.Race = &enemyRaceData;
        MakeBothEggs(userX, enemyX);
    }
    /// Every flag a power may set is clear on `egg`, and it is free to move.
    void ExpectFree(EggController* egg) {
        EggSuperPowerController* c = PowersOf(egg);
        EXPECT_FALSE(c->FrozenFromPower);
        EXPECT_FALSE(c->FrozenInAir);
        EXPECT_FALSE(c->PowerImmunityOn);
        EXPECT_FALSE(c->ShildEffectOn);
        EXPECT_FALSE(c->LostAIMode);
        EXPECT_FALSE(c->DuckPowerActive);
        EXPECT_FALSE(c->SuperSpeedPossible);
        EXPECT_TRUE(c->JumpEffectsActive);
        EXPECT_FALSE(egg->body()->isKinematic());
        EXPECT_FALSE(c->ShielfPrefInstance);
    }
    /// The egg's shell renderer.
    static MeshRenderer* Shell(EggController* egg) { return egg->transformEggForMaterial.get(); }

    /// Two eggs on the floor, the player's at +x (the screen's left), in a
    /// round in progress (out of one, every contact makes an egg hop about).
    void MakeBothEggs(float userX = 4, float opponentX = -4) {
        GameManager::GameInProgress = true;
        user = MakeEggOnFloor(true, player, userX);
        enemy = MakeEggOnFloor(false, opponent, opponentX);
        for (EggController* egg : {user, enemy})
            if (!PowersOf(egg)) egg->gameObject()->AddComponent<EggSuperPowerController>();
    }
    EggSuperPowerController* PowersOf(EggController* egg) {
        return egg->gameObject()->GetComponent<EggSuperPowerController>();
    }
    int UserHits() const { return combo->numberOfHit[0]; }
    int OpponentHits() const { return combo->numberOfHit[1]; }
    /// Instantiates a registered template.
    static GameObject* Make(const char* name) { return Resources::Load<Template>(name)->Instantiate(); }

    EggRaceData userRaceData, enemyRaceData;
    InGameComboManager* combo = nullptr;
    EggController* user = nullptr;
    EggController* enemy = nullptr;
};

}  // namespace kav::test
