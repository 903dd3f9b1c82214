#include "fight/arena/ArenaEffects.h"

#include "fight/GameManager.h"
#include "fight/InGameComboManager.h"
#include "fight/InGameEffectManager.h"
#include "fight/MapEnviromentEffectPlacer.h"
#include "fight/MapMainHandler.h"
#include "fight/SmoothFollow2D.h"
#include "fight/arena/ArenaLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace kav::ArenaEffects {

namespace {
// Camera-local places (world units; the camera looks toward −z, so +x is
// the screen's left) of the combo texts and the speed line, in the plane of
// the eggs. The combo texts' are for a camera half-height of
// COMBO_REFERENCE_ZOOM (they follow the zoom): about 300 virtual pixels to
// each side and 95 above the middle, under the announcer's line and clear
// of the HUD's panels.
constexpr float COMBO_REFERENCE_ZOOM = 6.5f;
constexpr float COMBO_TEXT_SIDE = 5.1f;
constexpr float COMBO_TEXT_HEIGHT = 1.6f;
constexpr int SPEED_LINE_SORTING_ORDER = 200;

Ref<GameObject> FindUnder(GameObject* root, const char* name) {
    if (!root) return {};
    Transform* t = root->transform.Find(name);
    return t ? Ref<GameObject>(t->gameObject()) : Ref<GameObject>();
}
}  // namespace

void Build(const ArenaLayout& layout, GameObject& mainCamera, GameObject* hudRoot, GameManager& fight) {
    auto* follow = mainCamera.AddComponent<SmoothFollow2D>();
    follow->offsetPosition = layout.cameraOffset;
    follow->zoomlimitations = layout.zoomLimits;
    fight.cameraScript = Ref<SmoothFollow2D>(follow);

    const float planeDepth = -mainCamera.transform.position().z;
    auto* effects = GameObject::Create("InGameEffectManager")->AddComponent<InGameEffectManager>();
    effects->versusBarLeft = FindUnder(hudRoot, "VersusBarLeft");
    effects->versusBarRight = FindUnder(hudRoot, "VersusBarRight");
    effects->versusBarAll = FindUnder(hudRoot, "VersusBarAll");
    effects->effectSuperBarFullUser = FindUnder(hudRoot, "SuperBarFullEffectUser");
    effects->effectSuperBarFullOpponent = FindUnder(hudRoot, "SuperBarFullEffectOpponent");
    GameObject* line = GameObject::Create("SuperBonusLine", &mainCamera.transform);
    line->transform.SetLocalPosition({0, -1, planeDepth});
    auto* look = line->AddComponent<MeshRenderer>();
    look->shape = MeshRenderer::Shape::Quad;
    look->size = {1, 1};
    look->sortingOrder = SPEED_LINE_SORTING_ORDER;
    effects->lineObject = Ref<GameObject>(line);

    GameObject* arena = GameObject::Create("MapMainHandler");
    arena->AddComponent<MapMainHandler>();
    auto* placer = arena->AddComponent<MapEnviromentEffectPlacer>();
    placer->EnviromentEffect = layout.weatherEffect;

    InGameComboManager::CreateOnCamera({COMBO_TEXT_SIDE, COMBO_TEXT_HEIGHT, planeDepth},
                                       {-COMBO_TEXT_SIDE, COMBO_TEXT_HEIGHT, planeDepth}, mainCamera,
                                       COMBO_REFERENCE_ZOOM);
}

}  // namespace kav::ArenaEffects
