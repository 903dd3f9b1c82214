#include "fight/MapEnviromentEffectPlacer.h"

#include "core/GameClock.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffects.h"

namespace kav {

Material MapEnviromentEffectPlacer::MapMaterial;

void MapEnviromentEffectPlacer::Start() {
    MapMaterial = MyMapMaterial;
    if (EnviromentEffect.empty()) return;
    // Rolled on every device, so a seeded fight draws the same numbers on all.
    const bool weatherToday = Random::Range(0, WEATHER_ODDS) == 0;
    if (!weatherToday || GameClock::IsLowEndDevice()) return;
    Camera* cam = Camera::main();
    if (!cam) return;
    weather = ParticleEffects::Spawn(EnviromentEffect, WEATHER_LOCAL_POSITION, &cam->transform());
}

}  // namespace kav
