// The world renderer keeps the list of what each scene's objects draw between
// frames: whatever comes, goes, moves to the persistent scene or switches
// off after a frame was drawn is drawn (or not) on the next one.

#include <gtest/gtest.h>

#include <functional>

#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldRenderer.h"

using namespace kav;

// One running scene goes through all the steps, so a count is right only if the earlier changes
// took effect too.
TEST_F(EngineTest, TheWorldDrawsWhatTheObjectsHoldNowAfterEachChange) {
    HeadlessBackend backend;
    BackendConfig config;
    config.width = 640;
    config.height = 360;
    ASSERT_TRUE(backend.Init(config));
    GameObject::Create("Camera")->AddComponent<Camera>();
    GameObject* first = GameObject::Create("First");
    first->AddComponent<MeshRenderer>();
    auto draw = [&] {
        Frames(1);  // destructions take effect at the frame's end
        backend.BeginFrame(Color::Black());
        int drawn = WorldRenderer::Draw(backend);
        backend.EndFrame();
        return drawn;
    };
    // The first draw comes before the table, so that the changes below meet a list that has been
    // built already.
    ASSERT_EQ(draw(), 1);

    // The first case fills these two and later cases use them through the captures by reference,
    // so the cases can't be reordered or run alone.
    GameObject* second = nullptr;
    MeshRenderer* secondMesh = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        int drawn;  // items and texts
        size_t texts;
    };
    const std::vector<Case> cases = {
        {"an object with a renderer comes",
         [&] {
             second = GameObject::Create("Second");
             secondMesh = second->AddComponent<MeshRenderer>();
         },
         2, 0},
        {"a text is added to an object drawn already",
         [&] { second->AddComponent<TextMesh>()->text = "Combo X2"; }, 3, 1},
        {"a renderer is destroyed", [&] { GameObject::Destroy(secondMesh); }, 2, 1},
        {"an object is switched off", [&] { first->SetActive(false); }, 1, 1},
        {"it is switched on again", [&] { first->SetActive(true); }, 2, 1},
        {"it moves to the persistent scene", [&] { GameObject::DontDestroyOnLoad(first); }, 2, 1},
        {"an object with nothing to draw comes", [&] { GameObject::Create("Late"); }, 2, 1},
        {"the object with the text goes", [&] { GameObject::Destroy(second); }, 1, 0},
    };
    // Traced through the table, the drawn counts go 1, then 2, 3, 2, 1, 2, 2, 2, 1. The 3 is two
    // renderers and one text; the last 1 is First alone, since Second took its text with it.
    for (const Case& c : cases) {
        c.change();
        // The draw has to come before the look at the texts, which belong to the last frame.
        EXPECT_EQ(draw(), c.drawn) << c.what;
        EXPECT_EQ(backend.lastFrameTexts().size(), c.texts) << c.what;
    }
    GameObject* late = GameObject::Find("Late");
    ASSERT_NE(late, nullptr);
    // Late went through two draws without a renderer. The 2 is First and Late, so an object once
    // found empty has to be looked at again.
    late->AddComponent<MeshRenderer>();
    EXPECT_EQ(draw(), 2) << "a renderer on an object that was already listed as drawing nothing";
    backend.Shutdown();
}
