#pragma once
// "RaceSelectGallery": the race carousel and the egg panel on their own, over
// a plain sky, for looking at the selection screens without the rest of the
// main menu (`--scene RaceSelectGallery`, with `--input` to drag and tap).

namespace kav {

void RegisterRaceSelectGalleryScene();

}  // namespace kav
