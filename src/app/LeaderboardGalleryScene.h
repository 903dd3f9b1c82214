#pragma once
// "LeaderboardGallery": the board screen over the menu's backdrop, filled
// by a scripted game service with fifty players (names in several
// languages, ties, the player's own row): "Loading…" until 6.5 s (the
// daily bonus of a fresh folder is up from 1 s to 6 s), then the most-wins
// board; at 10 s the endless tab, which has no scores; at 12 s the service
// goes offline and the level tab is asked for. For looking:
// kavrona --scene LeaderboardGallery --screenshot b.png --at 0.5,7,11,13 --run 14

namespace kav {

void RegisterLeaderboardGalleryScene();

}  // namespace kav
