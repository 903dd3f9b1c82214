#pragma once
// GroundColliderController: the arena's floor. Whatever lands on it raises
// dust where it touched — the smoke effect, and the hay effect where the
// arena has one — at the first contact point, in front of the eggs (depth
// 4); an egg landing also plays the arena's ground-hit sound. While
// something slides or rolls along the floor faster than 2 units per second
// the dust keeps coming (every physics step), without sound.
//
// Sits on the floor object (tagged "Ground"). Effects are the particle
// effects of the content file, named here; an empty name means none.
// Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace kav {

class GroundColliderController : public Behaviour {
public:
    /// Depth of the dust: in front of the eggs.
    static constexpr float EFFECT_DEPTH = 4;
    /// A body touching the floor raises dust while faster than this.
    static constexpr float MIN_SLIDE_SPEED = 2;

    std::string smokeEffect = "smoke";
    /// The farm's hay; empty in arenas without it.
    std::string hayEffect;

    /// The dust effects placed by the last touch (empty when the arena has none).
    GameObject* smokeInstance() const { return smoke_.get(); }
    GameObject* hayInstance() const { return hay_.get(); }

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

protected:
    void Start() override;

private:
    void PlaceAndPlay(Vector2 point);
    static Ref<GameObject> Prepare(const std::string& effect);

    Ref<GameObject> smoke_, hay_;
};

}  // namespace kav
