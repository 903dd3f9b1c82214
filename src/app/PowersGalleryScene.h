#pragma once
// "PowersGallery": the farm arena with its fight, where keys fire the super
// powers at once, whatever the eggs and their bars: 1 … 8 fire the player's
// egg's power as the chicken, duck, chameleon, parrot, penguin, owl, snake or
// eagle; q, w, e, r, t, y, u, i the computer's egg's, in the same order;
// z and x make the computer's or the player's egg dizzy for 3 s. For
// looking at the powers in a window and scripting them headless:
//     kavrona --scene PowersGallery --input keys.txt --screenshot f.png --at 6

namespace kav {

void RegisterPowersGalleryScene();

}  // namespace kav
