#pragma once
// VersusCardHandler: one player's card on the versus screen — the name, the
// level ("Level N"), the profile picture and the egg card of the egg that
// player fights with. The player's own card is filled once when the screen is
// made; the opponent cards are filled from the opponent profiles of the roll.
//
// Built by VersusLayout with a panel of its own; the egg card is made under
// EggCardPlace by Init and drawn just above the card's panel.
// Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggCardHandler;
class UiLabel;
class UiSprite;
struct EggGuyData;
class OpponentHolder;

class VersusCardHandler : public Behaviour {
public:
    static constexpr const char* LEVEL_KEY = "VersusLevel";

    /// The tint of an opponent's egg card background.
    Color EggCardEnemyColor = Color::Bytes(255, 196, 188);
    Ref<GameObject> EggCardPlace;
    Ref<UiLabel> LevelLabel, NameLabel;
    Ref<UiSprite> ProfileIcon;
    Ref<EggCardHandler> eggCardHandler;
    /// The parts of the card the roll removes or hides (see VersusMainHandler).
    Ref<GameObject> FirstGroupFirst, FirstGroupSecond;

    /// The player: social first name, player level, chosen egg, picture.
    void InitForPlayer();
    void InitWithOpponentInfo(const OpponentHolder& opponent);
    void InitForEnemy(const std::string& Name, int Level, EggGuyData* eggGuy, const std::string& picture);
    void Init(const std::string& Name, int Level, EggGuyData* eggGuy, const std::string& picture, bool Enemy);
    /// Rewrites the labels and picture and refills the egg card (no new card).
    void ChangeOpponent(const OpponentHolder& opponent);
    /// Spins the egg card's egg for 2 s.
    void StartEggRotation();

private:
    void FillLabels(const std::string& Name, int Level, const std::string& picture);
};

}  // namespace kav
