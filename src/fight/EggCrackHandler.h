#pragma once
// EggCrackHandler: the cracks on an egg's shell, showing how little health
// it has left. Invisible at full health, they darken as health falls and are
// fully drawn at 20 health or less:
//     opacity = clamp(1 − (Health − 20) / (MaxHealth − 20), 0, 1).
// An egg whose MaxHealth is below 20 never shows cracks (the formula gives
// 0 for every health). At exactly 20 the formula divides by zero; such an
// egg shows no cracks at full health and full cracks as soon as it has lost
// any — the limit of the formula for a MaxHealth just above 20, and the
// rule "fully drawn at 20 health or less".
//
// Sits on the egg's "Models/Full" node; the fight scene names the shell
// renderer it cracks (MeshToCrack). Our renderers carry one material each,
// so the shell's second material — the crack overlay — is a second renderer
// of the same shape drawn just over the shell (CrackEggMaterial). Its
// texture is moved to a random offset so that every egg cracks differently.
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggController;
class MeshRenderer;
struct RgbaImage;

class EggCrackHandler : public Behaviour {
public:
    static constexpr float HealthToReachFullCrack = 20;
    /// The crack picture's resource name.
    static constexpr const char* CRACK_TEXTURE = "EggCrack";

    Ref<EggController> controller;
    /// The shell renderer (set by the fight scene when it dresses the egg).
    Ref<MeshRenderer> MeshToCrack;
    /// The crack overlay drawn over the shell.
    Ref<MeshRenderer> CrackEggMaterial;

    /// The cracks' opacity for that health (see above).
    static float CrackOpacity(float health, float maxHealth);
    /// The crack picture: dark, jagged cracks on a see-through ground, one
    /// tile repeated 2 × 2 so that any offset into it shows whole cracks.
    static RgbaImage PaintCracks();
    /// Makes the crack picture known to the texture lookup (idempotent).
    static void RegisterTexture();

    void HandleHealthChanged();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Follow();
    bool subscribed_ = false;
    float opacity_ = 0;
};

}  // namespace kav
