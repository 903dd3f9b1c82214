#pragma once
// MapEnviromentEffectPlacer: sets up the arena when the scene starts — the
// arena's material becomes the process-wide `MapMaterial` (powers that
// paint the arena read it), and one fight in five (never on a low-end
// device) brings weather: the arena's weather effect (rain, snow) made under
// the camera, 8 above its centre and 14 in front of it.
//
// The "front row" objects of the original scenes were only marked as never
// moving for the renderer's sake; this renderer needs no such mark.
// Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"

namespace kav {

class MapEnviromentEffectPlacer : public Behaviour {
public:
    /// Chance of weather: a random whole number 0 … WEATHER_ODDS − 1 is 0.
    static constexpr int WEATHER_ODDS = 5;
    /// Where the weather stands under the camera (the camera looks toward
    /// −z, so "in front" is −z).
    static constexpr Vector3 WEATHER_LOCAL_POSITION{0, 8, -14};

    /// The arena material of the scene in play (process-wide).
    static Material MapMaterial;

    Material MyMapMaterial;
    /// The weather effect of the arena (a particle effect's name); empty: none.
    std::string EnviromentEffect;
    /// The weather made for this fight, if any.
    Ref<GameObject> weather;

protected:
    void Start() override;
};

}  // namespace kav
