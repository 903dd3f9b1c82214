#pragma once
// ScatteredCoin: the look and body of a coin that a broken opponent throws
// into the arena (template "ScatteredCoin", taken from its pool): a gold
// disc on the coins' own layer that bounces on the floor. Picking coins up
// is the coin handler's job, added on top of this body.

namespace kav {

class GameObject;

namespace ScatteredCoin {

GameObject* Build();

}  // namespace ScatteredCoin
}  // namespace kav
