// The two avatars of the fight HUD: whom the player fights, as the opponent
// pool chose it, and the endless mode's horde.

#include "fight/FightHarness.h"

#include "core/OpponentFacts.h"
#include "core/SocialIdentity.h"
#include "fight/EggAIDiveKick.h"
#include "fight/EggController.h"
#include "fight/MatchManager.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

using namespace kav;
using kav::test::FightHarness;

namespace {

template <typename T>
T* Find(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

TEST(FightAvatars, ShowThePlayerAndThePoolsOpponentWhoseEggEntersTheArena) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    h.RunFor(0.5f);
    ASSERT_TRUE(OpponentFacts::chosen);
    EXPECT_EQ(Find<UiSprite>("AvatarUs")->textureName, SocialIdentity::DEFAULT_PICTURE);
    EXPECT_EQ(Find<UiLabel>("LabelUs")->text(), "Rez");
    EXPECT_EQ(Find<UiSprite>("AvatarOpponent")->textureName, OpponentFacts::ProfilePic);
    EXPECT_EQ(Find<UiLabel>("LabelOpponent")->text(), OpponentFacts::FirstName);
    EXPECT_FALSE(OpponentFacts::FirstName.empty());
    ASSERT_NE(h.opponent(), nullptr);
    EXPECT_EQ(h.opponent()->SelectedEgg, OpponentFacts::OpponentEggGuy());
    // The computer plays it at the pool's difficulty.
    EXPECT_EQ(EggAIDiveKick::DifficultyForThisFight(), OpponentFacts::Difficulty);

    // A picture that arrives during the fight replaces the one shown.
    OpponentFacts::Choose(OpponentFacts::OpponentEggGuy(), OpponentFacts::Difficulty, "Ayşe", "OpponentIcon3");
    h.RunFor(0.1f);
    EXPECT_EQ(Find<UiSprite>("AvatarOpponent")->textureName, "OpponentIcon3");
    EXPECT_EQ(Find<UiLabel>("LabelOpponent")->text(), "Ayşe");
}

TEST(FightAvatars, TheEndlessModeShowsTheHordeAndTheSeventhIcon) {
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    FightHarness h;
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    ASSERT_TRUE(h.Load());
    h.RunFor(0.5f);
    EXPECT_EQ(Find<UiSprite>("AvatarOpponent")->textureName, "OpponentIcon6");
    EXPECT_EQ(Find<UiLabel>("LabelOpponent")->text(), "Egg Horde");
    EXPECT_EQ(Find<UiLabel>("LabelUs")->text(), "Rez");
    MatchManager::CurrentGameMode = MatchManager::GameType::Single;
}

}  // namespace
