#pragma once
// "VersusGallery": the versus screen opened on its own, as the main menu's
// fight button will open it: the roll, the stop at about 4.4 s, then the
// arena at 8.4 s. For looking: kavrona --scene VersusGallery --screenshot
// ... --at 2,5.

namespace kav {

void RegisterVersusGalleryScene();

}  // namespace kav
