#pragma once
// EggCleanUpEffect: the sparkle burst of an egg cooled with energy — a ring
// of sparkles that flies out from the egg, turning and fading, for
// DURATION seconds; then it goes back to its pool. A pooled template,
// "EggCleanUpEffect".
//
// Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;
class UiSprite;

class EggCleanUpEffect : public Behaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "EggCleanUpEffect";
    static constexpr float DURATION = 1.4f;
    static constexpr int SPARKS = 8;

    /// Takes an effect from the pool and plays it on `model` (its sparkles
    /// drawn just above the model's own widgets).
    static EggCleanUpEffect* Play(GameObject* model);

    float age() const { return age_; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Ref<UiSprite>> sparks_;
    float age_ = 0;
    friend struct EggCleanUpEffectBuild;
};

}  // namespace kav
