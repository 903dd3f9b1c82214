#pragma once
// "ObjectiveCardGallery": the three objective cards of the top bar's tab —
// the daily objective with its countdown, a regular one marked "New", the
// finished-daily placeholder — and, from 1 s on, the level-up card of a
// 2400-gold objective with its coins flying to the top right.
// For looking: kavrona --scene ObjectiveCardGallery --screenshot ... --at 1,2.5.

namespace kav {

void RegisterObjectiveCardGalleryScene();

}  // namespace kav
