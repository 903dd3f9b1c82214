#pragma once
// "EffectsGallery": every particle effect of assets/effects.json on a grid,
// one-shot effects played again every second, looping ones left running, a
// sound of the game played with each round. For looking at and listening to
// the effects: kavrona --scene EffectsGallery.

namespace kav {

void RegisterEffectsGalleryScene();

}  // namespace kav
