#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldRenderer.h"

using namespace kav;

// A text in the world is drawn where the camera sees its object, as big as
// its character size and scale make it, and not at all when it cannot be seen.
TEST_F(EngineTest, WorldTextsAreDrawnThroughTheCamera) {
    HeadlessBackend backend;
    BackendConfig config;
    config.width = 1280;
    config.height = 720;
    ASSERT_TRUE(backend.Init(config));
    GameObject* camObject = GameObject::Create("Camera");
    camObject->AddComponent<Camera>()->orthographicSize = 9;  // 40 pixels per unit
    GameObject* o = GameObject::Create("combo");
    o->transform.SetPosition({2, 3, 0});
    auto* t = o->AddComponent<TextMesh>();
    t->text = "Combo X2";
    t->characterSize = 1.5f;
    GameObject* hidden = GameObject::Create("hidden");
    auto* h = hidden->AddComponent<TextMesh>();
    h->text = "see-through";
    h->color = Color::White().WithAlpha(0);
    GameObject* shrunk = GameObject::Create("shrunk");
    shrunk->transform.SetLocalScale(Vector3::zero());
    shrunk->AddComponent<TextMesh>()->text = "shrunk";

    backend.BeginFrame(Color::Black());
    WorldRenderer::Draw(backend);
    backend.EndFrame();

    ASSERT_EQ(backend.lastFrameTexts().size(), 1u);
    const auto& drawn = backend.lastFrameTexts()[0];
    EXPECT_EQ(drawn.text, "Combo X2");
    EXPECT_FLOAT_EQ(drawn.fontSize, 60);
    // World +x is the screen's left: x = 2 lands 80 pixels left of the centre.
    EXPECT_NEAR(drawn.bottomLeft.x + drawn.size.x / 2, 640 - 80, 1);
    EXPECT_NEAR(drawn.bottomLeft.y + drawn.size.y / 2, 360 + 120, 1);
    backend.Shutdown();
}
