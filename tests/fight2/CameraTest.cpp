#include <cmath>

#include "FightTestSupport.h"
#include "fight/CameraOffsetController.h"
#include "fight/SmoothFollow2D.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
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
    opponent->transform.SetPosition({-18, 0, 0});
    RunFor(1);
    EXPECT_EQ(camObject->transform.position(), (Vector3{0, 3, 10}));
    follow->isMatchStarted = true;
    RunFor(3);
    EXPECT_NEAR(camObject->transform.position().x, 2, 0.05f);
    EXPECT_NEAR(camObject->transform.position().y, 3, 0.05f);
    EXPECT_NEAR(cam->orthographicSize, 9, 0.05f);  // 20 apart: 20 × 0.25 + 4
    EXPECT_LT(follow->smoothTime, 0.11f);

    follow->StopFollowTarget();
    player->transform.SetPosition({0, 0, 0});
    RunFor(1);
    EXPECT_NEAR(camObject->transform.position().x, 2, 0.05f);
    follow->StartFollowTarget();
    RunFor(2);
    EXPECT_NEAR(camObject->transform.position().x, 0, 0.05f);
}

TEST_F(FollowTest, WhileAPowerRunsTheCameraFramesBothEggsThenFollowsThePlayerAgain) {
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

    // Without a power (once the watch after it is over), or without the
    // power asking for it, the player's egg alone.
    for (bool powerRuns : {false, true}) {
        EggSuperPowerController::PowerActive.SetWithoutEvent(powerRuns);
        follow->frameBothEggs = !powerRuns;
        RunFor(SmoothFollow2D::AFTER_POWER_WATCH + 3);
        EXPECT_NEAR(camObject->transform.position().x, 4, 0.05f) << powerRuns;
        EXPECT_NEAR(camObject->transform.position().y, 5, 0.05f) << powerRuns;
    }
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
}

TEST_F(FollowTest, EggsTooFarApartForTheWidestViewKeepThePlayersOwnInIt) {
    follow->isMatchStarted = true;
    follow->frameBothEggs = true;
    EggSuperPowerController::PowerActive.SetWithoutEvent(true);
    // The eagle kicking its way up to the top of the arena, the other egg on the floor.
    player->transform.SetPosition({0, 28.5f, 0});
    opponent->transform.SetPosition({0, -8.5f, 0});
    RunFor(3);
    const float z = cam->orthographicSize;
    // As wide as it goes while both eggs are held: the arena's height.
    EXPECT_NEAR(z, (SmoothFollow2D::ARENA_TOP + SmoothFollow2D::ARENA_BOTTOM) * 0.5f, 0.05f);
    EXPECT_LE(28.5f - camObject->transform.position().y, z);
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
}

// After a power, until the watch ends, both eggs stay inside the view, clear
// of the HUD's bars, while the camera follows the player's egg thrown high.
TEST_F(FollowTest, AfterAPowerBothEggsStayInViewUntilTheWatchEnds) {
    const float ratio = 1280.f / 720.f;
    follow->isMatchStarted = true;
    player->transform.SetPosition({3, -7, 0});
    opponent->transform.SetPosition({-3, -7, 0});
    EggSuperPowerController::PowerActive.SetWithoutEvent(true);
    RunFor(1);
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
    // The player's egg flies up; the other stays on the floor.
    auto inView = [&](Vector3 e) {
        const Vector3 p = camObject->transform.position();
        const float z = cam->orthographicSize;
        return std::fabs(e.x - p.x) <= z * ratio && e.y - 0.75f >= p.y - z && e.y + 0.75f <= p.y + z * (1 - SmoothFollow2D::HUD_SHARE);
    };
    for (int i = 0; i < 60; ++i) {
        player->transform.SetPosition({3, -7 + i * 0.2f, 0});  // 12 units up in a second
        RunFor(1.f / 60);
        ASSERT_TRUE(inView(opponent->transform.position())) << "frame " << i;
        ASSERT_TRUE(inView(player->transform.position())) << "frame " << i;
    }
    RunFor(SmoothFollow2D::AFTER_POWER_WATCH + 3);  // the watch is over: the player's egg alone
    EXPECT_NEAR(camObject->transform.position().y, player->transform.position().y + 3, 0.1f);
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
    // Both sideways bounds cross: the camera stands between them, not at either.
    EXPECT_NEAR(camObject->transform.position().x, (-20.8f + 20.27f) / 2, 1e-3f);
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
