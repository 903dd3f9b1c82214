#pragma once
// "EggCardGallery": the egg card in every look, side by side — locked,
// for sale, owned, tired with its countdown, an opponent's card — and, from
// 2 s on, the unlock announcement over them (the second race, for sale).
// For looking: kavrona --scene EggCardGallery --screenshot ... --at 1.5,4.
// It heats the first egg of the second race to full to show the countdown:
// use a throwaway --data-dir.

namespace kav {

void RegisterEggCardGalleryScene();

}  // namespace kav
