#pragma once
// LeaderBoardMiniHandler: the small badge beside the top bar with the
// player's best leaderboard rank. It slides down to OpenPos when there is a
// rank to show and back up to ClosePos when there is none; the golden icon
// fades with the rank. A tap opens the highest leaderboard.
//
// It follows LeaderboardRanks::RankingChanged and the language change until
// it is destroyed; every update waits UPDATE_DELAY and only runs in the main
// menu once the rankings are ready. Main thread only.

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;
class UiLabel;
class UiSprite;

class LeaderBoardMiniHandler : public Behaviour {
public:
    static constexpr int OpenPos = -61, ClosePos = 45;
    static constexpr float UPDATE_DELAY = 2, MOVE_SECONDS = 1;

    Ref<UiLabel> LeaderBoardLabel;
    Ref<UiSprite> GoldenIcon;
    Ref<UiButton> BadgeButton;
    bool LeaderBoardIsOpen = false;

    void Start() override;
    void OnDestroy() override;

    /// Golden icon alpha for a rank: (501 − rank) / 500 within [0, 1].
    static float GoldenAlpha(std::int32_t rank);
    /// Runs the update now (the events run it after UPDATE_DELAY).
    void UpdateBadge();

private:
    void UpdateLater();
    void MoveTo(bool open);
};

}  // namespace kav
