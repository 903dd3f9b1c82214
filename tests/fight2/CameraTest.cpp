#include <algorithm>
#include <cmath>
#include <utility>

#include "FightTestSupport.h"
#include "fight/CameraOffsetController.h"
#include "fight/EggTemplates.h"
#include "fight/SmoothFollow2D.h"
#include "fight/hud/FightHud.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiCanvas.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;

TEST(CameraZoom, WantedZoomFollowsTheEggsDistanceWithinTheLimits) {
    struct Case {
        float distance;
        Vector2 limits;
        float zoom;
    } cases[] = {{40, {0, 10}, 14}, {0, {0, 10}, 4}, {10, {0, 10}, 6.5f}, {2, {1, 10}, 5}, {100, {0, 6}, 10}};
    for (auto c : cases) EXPECT_FLOAT_EQ(SmoothFollow2D::WantedZoom(c.distance, c.limits), c.zoom) << c.distance;
}

namespace {
class FollowTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        Camera::screenWidth = 1280;
        Camera::screenHeight = 720;
        camObject = GameObject::Create("Camera");
        camObject->transform.SetPosition({0, 3, 10});
        cam = camObject->AddComponent<Camera>();
        cam->orthographicSize = 4;
        follow = camObject->AddComponent<SmoothFollow2D>();
        player = GameObject::Create("Egg Player");
        opponent = GameObject::Create("Egg Opponent");
        follow->player = player;
        follow->target = player;
        follow->opponent = opponent;
    }
    GameObject* camObject = nullptr;
    Camera* cam = nullptr;
    SmoothFollow2D* follow = nullptr;
    GameObject* player = nullptr;
    GameObject* opponent = nullptr;
};
}  // namespace

TEST_F(FollowTest, TheCameraWaitsForTheRoundThenFollowsThePlayerAndZoomsOut) {
    player->transform.SetPosition({2, 0, 0});
    opponent->transform.SetPosition({-8, 0, 0});
    RunFor(1);
    EXPECT_EQ(camObject->transform.position(), (Vector3{0, 3, 10}));
    follow->isMatchStarted = true;
    RunFor(3);
    EXPECT_NEAR(camObject->transform.position().x, 2, 0.05f);
    EXPECT_NEAR(camObject->transform.position().y, 3, 0.05f);
    EXPECT_NEAR(cam->orthographicSize, 6.5f, 0.05f);  // 10 apart: 10 × 0.25 + 4
    EXPECT_LT(follow->smoothTime, 0.11f);

    follow->StopFollowTarget();
    player->transform.SetPosition({0, 0, 0});
    RunFor(1);
    EXPECT_NEAR(camObject->transform.position().x, 2, 0.05f);
    follow->StartFollowTarget();
    RunFor(2);
    EXPECT_NEAR(camObject->transform.position().x, 0, 0.05f);
}

TEST_F(FollowTest, WhileAPowerRunsTheCameraFramesBothEggsOrThePlayersAloneWhenTheOtherHides) {
    const float ratio = 1280.f / 720.f;
    follow->isMatchStarted = true;
    follow->frameBothEggs = true;
    // The chicken's rise: the player's egg high above and beside the other.
    player->transform.SetPosition({4, 2, 0});
    opponent->transform.SetPosition({-4, -5, 0});
    EggSuperPowerController::PowerActive.SetWithoutEvent(true);
    RunFor(3);
    Vector3 p = camObject->transform.position();
    EXPECT_NEAR(p.x, 0, 0.05f);
    EXPECT_NEAR(p.y, -1.5f + SmoothFollow2D::FRAME_LIFT, 0.05f);
    const float z = cam->orthographicSize;
    EXPECT_NEAR(z, SmoothFollow2D::ZoomToFrame(player->transform.position(), opponent->transform.position(), ratio), 0.05f);
    for (GameObject* egg : {player, opponent}) {  // both inside the view, with room around them
        const Vector3 e = egg->transform.position();
        EXPECT_LE(std::fabs(e.x - p.x) + SmoothFollow2D::FRAME_MARGIN.x, z * ratio + 0.05f);
        EXPECT_LE(std::fabs(e.y - p.y), z);
    }

    // The computer's owl or chameleon hides its egg (the power does not ask
    // for both): the player's egg alone, the other left out of view.
    follow->frameBothEggs = false;
    opponent->transform.SetPosition({-4, -12, 0});
    RunFor(3);
    EXPECT_NEAR(camObject->transform.position().x, 4, 0.05f);
    EXPECT_NEAR(camObject->transform.position().y, 5, 0.05f);
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
}

namespace {
// Where an egg is on screen as the renderer draws it: the fractions of the
// screen's width and height (from the bottom) its turned outline reaches.
struct OnScreen {
    float left, right, bottom, top;
};
OnScreen Seen(const Camera& cam, Vector3 egg, int width, int height) {
    const float r = EggTemplates::EGG_HEIGHT / 2;  // the reach of its outline however it is turned
    const Vector2 a = cam.WorldToScreenPoint(egg + Vector3{r, -r, 0}, width, height);
    const Vector2 b = cam.WorldToScreenPoint(egg + Vector3{-r, r, 0}, width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    return {std::min(a.x, b.x) / w, std::max(a.x, b.x) / w, std::min(a.y, b.y) / h, std::max(a.y, b.y) / h};
}
/// The share of the screen's height below the HUD's top row.
constexpr float BELOW_HUD = 1 - FightHud::TOP_ROW_DEPTH / UiCanvas::HEIGHT;

bool WhollyInView(const Camera& cam, Vector3 egg, int width, int height) {
    const OnScreen s = Seen(cam, egg, width, height);
    return s.left >= 0 && s.right <= 1 && s.bottom >= 0 && s.top <= BELOW_HUD;
}
}  // namespace

TEST_F(FollowTest, EggsTooFarApartForTheTallestViewOpenItAllTheWayOnTheArenaFloor) {
    follow->isMatchStarted = true;
    follow->frameBothEggs = true;
    EggSuperPowerController::PowerActive.SetWithoutEvent(true);
    // The eagle kicking its way far above the other egg on the floor.
    player->transform.SetPosition({0, 40, 0});
    opponent->transform.SetPosition({0, -7, 0});
    RunFor(3);
    EXPECT_NEAR(cam->orthographicSize, SmoothFollow2D::HOLD_ZOOM_LIMIT, 0.05f);
    EXPECT_NEAR(camObject->transform.position().y - cam->orthographicSize, -SmoothFollow2D::ARENA_BOTTOM, 0.05f);
    EXPECT_TRUE(WhollyInView(*cam, opponent->transform.position(), 1280, 720));
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
}

// Throughout the round, at either aspect, both eggs stay wholly in view and
// clear of the HUD's top row while one is thrown high and falls back; then
// the camera eases back to following the player's egg.
TEST_F(FollowTest, BothEggsStayInViewWhileOneIsThrownHighThenThePlainFollowReturns) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(width);
        Camera::screenWidth = width;
        Camera::screenHeight = height;
        camObject->transform.SetPosition({0, 3, 10});
        cam->orthographicSize = 4;
        follow->isMatchStarted = true;
        player->transform.SetPosition({3, -7, 0});
        opponent->transform.SetPosition({-3, -7, 0});
        for (GameObject* thrown : {player, opponent}) {
            // Up at 24 units a second, slowing under gravity, and back down.
            const Vector3 start = thrown->transform.position();
            for (int i = 0; i <= 150; ++i) {
                const float t = static_cast<float>(i) / 60;
                thrown->transform.SetPosition(start + Vector3{0, 24 * t - 4.9f * t * t, 0});
                RunFor(1.f / 60, 1.f / 60);
                ASSERT_TRUE(WhollyInView(*cam, opponent->transform.position(), width, height)) << "frame " << i;
                ASSERT_TRUE(WhollyInView(*cam, player->transform.position(), width, height)) << "frame " << i;
            }
            thrown->transform.SetPosition(start);
        }
        RunFor(3);
        EXPECT_NEAR(cam->orthographicSize, SmoothFollow2D::WantedZoom(6, follow->zoomlimitations), 0.05f);
        EXPECT_NEAR(camObject->transform.position().y, std::max(-7.f + 3, cam->orthographicSize - 9.3f), 0.1f);
        EXPECT_NEAR(camObject->transform.position().x, 3, 0.1f);
    }
}

// The player's egg in the air by the wall on the super button's side, where
// the view stops at the arena's edge: the view moves up or down so that the
// button does not cover it, both eggs still in view. (Where no such view
// exists, the button fades instead: SuperButtonFader.)
TEST_F(FollowTest, TheSuperButtonNeverCoversThePlayersEgg) {
    struct Case {
        Vector3 player, opponent;
    } cases[] = {{{-18.8f, -3.9f, 0}, {-9, -7, 0}}, {{-18.8f, 0, 0}, {-14, 7, 0}}};
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        Camera::screenWidth = width;
        Camera::screenHeight = height;
        // The button's face on the screen, as the HUD lays it out on its canvas.
        const float canvasWidth = UiCanvas::HEIGHT * static_cast<float>(width) / static_cast<float>(height);
        const float centreX = canvasWidth / 2 - FightHud::SUPER_BUTTON_FROM_EDGE, half = FightHud::SUPER_BUTTON_SIZE / 2;
        const float left = (centreX - half) / canvasWidth + 0.5f, right = (centreX + half) / canvasWidth + 0.5f;
        const float bottom = (FightHud::SUPER_BUTTON_Y - half) / UiCanvas::HEIGHT + 0.5f;
        const float top = (FightHud::SUPER_BUTTON_Y + half) / UiCanvas::HEIGHT + 0.5f;
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << width << ": " << c.player.x << ", " << c.player.y);
            follow->isMatchStarted = true;
            player->transform.SetPosition(c.player);
            opponent->transform.SetPosition(c.opponent);
            RunFor(2);
            const OnScreen s = Seen(*cam, player->transform.position(), width, height);
            EXPECT_TRUE(s.right <= left || s.left >= right || s.top <= bottom || s.bottom >= top)
                << "egg at x " << s.left << "…" << s.right << ", y " << s.bottom << "…" << s.top;
            EXPECT_TRUE(WhollyInView(*cam, player->transform.position(), width, height));
            EXPECT_TRUE(WhollyInView(*cam, opponent->transform.position(), width, height));
        }
    }
}

// The chicken's dive stops the follow; an egg still rising then stays in view.
TEST_F(FollowTest, AStoppedFollowStillHoldsBothEggsInView) {
    follow->isMatchStarted = true;
    player->transform.SetPosition({3, -7, 0});
    opponent->transform.SetPosition({-3, -7, 0});
    RunFor(2);
    follow->StopFollowTarget();
    const Vector3 stoppedAt = camObject->transform.position();
    player->transform.SetPosition({2, -6, 0});
    RunFor(1);
    EXPECT_EQ(camObject->transform.position(), stoppedAt);  // the follow is stopped
    player->transform.SetPosition({3, 6, 0});
    RunFor(0.1f);
    EXPECT_TRUE(WhollyInView(*cam, player->transform.position(), 1280, 720));
    EXPECT_TRUE(WhollyInView(*cam, opponent->transform.position(), 1280, 720));
}

TEST_F(FollowTest, TheViewNeverShowsBeyondTheArenaEdges) {
    follow->isMatchStarted = true;
    const float ratio = 1280.f / 720.f;
    struct Case {
        Vector3 player;
    } cases[] = {{{-60, -30, 0}}, {{60, 60, 0}}, {{-60, 60, 0}}};
    for (auto c : cases) {
        player->transform.SetPosition(c.player);
        opponent->transform.SetPosition(c.player + Vector3{4, 0, 0});
        RunFor(3);
        const Vector3 p = camObject->transform.position();
        const float z = cam->orthographicSize;
        EXPECT_GE(p.x - z * ratio, -20.8f - 1e-3f);
        EXPECT_LE(p.x + z * ratio, 20.27f + 1e-3f);
        EXPECT_GE(p.y - z, -9.3f - 1e-3f);
        EXPECT_LE(p.y + z, 29.3f + 1e-3f);
    }
}

TEST_F(FollowTest, AViewWiderThanTheArenaStaysMidway) {
    follow->isMatchStarted = true;
    follow->zoomlimitations = {20, 20};
    player->transform.SetPosition({15, 0, 0});
    RunFor(3);
    // Both sideways bounds cross: the camera stands between them, not at
    // either; taller than the arena, the view rests on its floor.
    EXPECT_NEAR(camObject->transform.position().x, (-20.8f + 20.27f) / 2, 1e-3f);
    EXPECT_NEAR(camObject->transform.position().y - cam->orthographicSize, -9.3f, 1e-3f);
}

TEST_F(FightTest, ParallaxLayersMoveWithTheCameraByTheirDepth) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform.SetPosition({0, 0, 10});
    camObject->AddComponent<Camera>();
    struct Case {
        float layerDepth, expectedX;
    } cases[] = {{-20, 2 + 0.02f * 30 * 3}, {9.5f, 2 + 0.02f * 1 * 3}, {-200, 2 + 0.02f * 100 * 3}};
    std::vector<GameObject*> layers;
    for (auto c : cases) {
        GameObject* layer = GameObject::Create("layer");
        layer->transform.SetPosition({2, 1, c.layerDepth});
        layer->AddComponent<CameraOffsetController>();
        layers.push_back(layer);
    }
    Frames(1);
    camObject->transform.SetPosition({3, 5, 10});
    Frames(1);
    for (size_t i = 0; i < layers.size(); ++i) {
        EXPECT_NEAR(layers[i]->transform.position().x, cases[i].expectedX, 1e-4) << cases[i].layerDepth;
        EXPECT_EQ(layers[i]->transform.position().y, 1.f);
    }
}
