/*
 * Keeps a rank badge in step with the player's best rank. Ranking and language changes both end in
 * UpdateLater, which schedules UpdateBadge; that reads the ranks afresh, sets the label and the
 * icon's alpha, and lets MoveTo slide the badge when it has to open or close.
 */
#include "menus/LeaderBoardMiniHandler.h"

#include <algorithm>

#include "core/LeaderboardRanks.h"
#include "menus/MainMenuHandler.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/sdk/GameService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"
#include "services/GameCenterManager.h"

namespace kav {

namespace {
constexpr const char* UPDATE_CALL = "UpdateBadge";
}  // namespace

float LeaderBoardMiniHandler::GoldenAlpha(std::int32_t rank) {
    // Rank 1 gives 1, rank 251 gives 0.5 and rank 501 or worse gives 0; the clamp also holds ranks
    // of 0 and below at 1.
    return std::clamp(static_cast<float>(501 - rank) / 500.f, 0.f, 1.f);
}

void LeaderBoardMiniHandler::Start() {
    LeaderboardRanks::RankingChanged.Subscribe(this, &LeaderBoardMiniHandler::UpdateLater);
    FacebookManager::LanguageChanged.Subscribe(this, &LeaderBoardMiniHandler::UpdateLater);
    // This handler captures nothing of the badge, and OnDestroy leaves it subscribed.
    if (UiButton* b = BadgeButton.get())
        b->onClick.Subscribe(+[](UiButton*) {
            AnalyticsManager::AddCredit("Button:LeaderBoardMiniButton");
            if (GameCenterManager* boards = GameCenterManager::TryInstance()) boards->OpenHighestLeaderboard();
            else GameService::Current().ShowLeaderboard(MainMenuHandler::HIGHEST_LEADERBOARD);
        });
    UpdateLater();
}

void LeaderBoardMiniHandler::OnDestroy() {
    LeaderboardRanks::RankingChanged.Unsubscribe(this, &LeaderBoardMiniHandler::UpdateLater);
    FacebookManager::LanguageChanged.Unsubscribe(this, &LeaderBoardMiniHandler::UpdateLater);
}

void LeaderBoardMiniHandler::UpdateLater() { Invoke(UPDATE_CALL, UPDATE_DELAY, [this] { UpdateBadge(); }); }

void LeaderBoardMiniHandler::UpdateBadge() {
    const LeaderboardRanks& ranks = LeaderboardRanks::Current();
    // Leaves the badge as it stands; the next ranking or language change tries again.
    if (!ranks.RankingsReady()) return;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene || scene->name() != MainMenuHandler::SCENE_NAME) return;
    const std::string text = ranks.FormattedHighestRank();
    if (UiLabel* label = LeaderBoardLabel.get()) label->SetText(text);
    MoveTo(!text.empty());
    if (UiSprite* icon = GoldenIcon.get()) icon->color.a = GoldenAlpha(ranks.HighestRank());
}

void LeaderBoardMiniHandler::MoveTo(bool open) {
    // Without this check every update would restart the slide, even with the badge already in
    // place.
    if (open == LeaderBoardIsOpen) return;
    LeaderBoardIsOpen = open;
    GameObject* badge = gameObject();
    Vector3 to = badge->transform.localPosition();
    to.y = static_cast<float>(open ? OpenPos : ClosePos);
    // A slide still running the other way would pull against the new one.
    Tweens::Kill(badge);
    Tweens::MoveLocal(badge, to, MOVE_SECONDS);
}

}  // namespace kav
