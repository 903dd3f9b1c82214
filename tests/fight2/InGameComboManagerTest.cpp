#include <numeric>

#include "FightTestSupport.h"
#include "fight/InGameComboManager.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"

using namespace kav;

namespace {
float Sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.f); }

class ComboTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        combo = InGameComboManager::Create({3, 6, 0}, {-3, 6, 0});
        Frames(1);  // Start
    }
    std::string UserText() const { return combo->textComboUser->GetComponent<TextMesh>()->text; }
    InGameComboManager* combo = nullptr;
};
}  // namespace

TEST(ComboFill, TableByHitNumber) {
    struct Case {
        int n;
        float hitter;
    } cases[] = {{-1, 0}, {0, 0}, {1, 0.01f}, {2, 0.03f}, {5, 0.09f}, {10, 0.19f}, {11, 0.21f}, {40, 0.21f}};
    for (auto c : cases) {
        EXPECT_FLOAT_EQ(InGameComboManager::GetComboPercentByHitNumber(c.n), c.hitter) << c.n;
        EXPECT_FLOAT_EQ(InGameComboManager::GetComboPercentByTakenHitNumber(c.n), 2 * c.hitter) << c.n;
    }
}

TEST_F(ComboTest, ThreePlayerHitsASecondApartFillBothBarsAndShowTheCount) {
    BarEvents bars;
    std::vector<std::string> texts;
    for (int i = 0; i < 3; ++i) {
        if (i) RunFor(1.0f);
        InGameComboManager::hitByUser();
        Frames(1);
        texts.push_back(combo->numberOfHit[0] >= 2 ? UserText() : "");
    }
    EXPECT_EQ(combo->numberOfHit[0], 3);
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Combo", "Combo X2"}));
    ASSERT_EQ(bars.fillUser.size(), 2u);
    EXPECT_FLOAT_EQ(bars.fillUser[0], 0.03f);
    EXPECT_FLOAT_EQ(bars.fillUser[1], 0.05f);
    ASSERT_EQ(bars.fillOpponent.size(), 3u);
    EXPECT_FLOAT_EQ(bars.fillOpponent[0], 0.02f);
    EXPECT_FLOAT_EQ(bars.fillOpponent[1], 0.06f);
    EXPECT_FLOAT_EQ(bars.fillOpponent[2], 0.10f);
    EXPECT_NEAR(Sum(bars.fillUser), 0.08f, 1e-6);
    EXPECT_NEAR(Sum(bars.fillOpponent), 0.18f, 1e-6);
    EXPECT_EQ(MatchManager::MaxCombo, 3);
}

TEST_F(ComboTest, TheComboCountdownShortensWithEveryHit) {
    // After its second hit a combo lives 1.45 s: a hit at 1.40 s extends it,
    // one at 1.46 s starts over.
    struct Case {
        float after;
        int count;
    } cases[] = {{1.40f, 3}, {1.46f, 1}};
    for (auto c : cases) {
        InGameComboManager::hitByUser();
        RunFor(0.5f);
        InGameComboManager::hitByUser();
        ASSERT_EQ(combo->numberOfHit[0], 2);
        RunFor(c.after);
        InGameComboManager::hitByUser();
        EXPECT_EQ(combo->numberOfHit[0], c.count) << c.after;
        RunFor(2.0f);  // lets the combo end before the next case
        ASSERT_EQ(combo->numberOfHit[0], 0);
    }
}

TEST_F(ComboTest, AComboEndingLetsTheStruckEggsRedBarCatchUp) {
    BarEvents bars;
    InGameComboManager::hitByUser();
    RunFor(1.46f);
    EXPECT_EQ(bars.comboFinishedOpponent, 0);  // 1.5 s after a single hit
    RunFor(0.06f);
    EXPECT_EQ(bars.comboFinishedOpponent, 1);
    EXPECT_EQ(combo->numberOfHit[0], 0);
    EXPECT_EQ(combo->timeAtHitRemaining[0], 0.f);
    InGameComboManager::hitByOpponent();
    RunFor(1.6f);
    EXPECT_EQ(bars.comboFinishedUser, 1);
    EXPECT_EQ(bars.comboFinishedOpponent, 1);  // held at 0, never raised again
}

TEST_F(ComboTest, AHitByTheOtherSideBreaksTheCombo) {
    InGameComboManager::hitByUser();
    RunFor(0.2f);
    InGameComboManager::hitByUser();
    RunFor(0.2f);
    InGameComboManager::hitByOpponent();
    EXPECT_EQ(combo->numberOfHit[1], 1);
    RunFor(0.2f);
    InGameComboManager::hitByUser();
    EXPECT_EQ(combo->numberOfHit[0], 1);
    EXPECT_EQ(MatchManager::MaxCombo, 2);
}

TEST_F(ComboTest, WhileAPowerRunsHitsDoNotCountAndOnlyThePlayersComboFills) {
    BarEvents bars;
    InGameComboManager::hitByUser();
    InGameComboManager::hitByUser();
    InGameComboManager::hitByOpponent();
    InGameComboManager::hitByOpponent();
    InGameComboManager::hitByUser();
    InGameComboManager::hitByUser();
    ASSERT_EQ(combo->numberOfHit[0], 2);
    bars.fillUser.clear();
    bars.fillOpponent.clear();

    EggSuperPowerController::PowerActive = true;
    InGameComboManager::hitByUser();
    EXPECT_EQ(combo->numberOfHit[0], 2);
    EXPECT_EQ(bars.fillUser, (std::vector<float>{0.03f}));  // the player's own combo still fills
    EXPECT_TRUE(bars.fillOpponent.empty());                 // the struck side gets nothing

    InGameComboManager::hitByOpponent();  // a new combo of one: nothing at all
    InGameComboManager::hitByOpponent();
    EXPECT_EQ(combo->numberOfHit[1], 0);
    EXPECT_EQ(bars.fillUser.size(), 1u);
    EXPECT_TRUE(bars.fillOpponent.empty());
}

TEST_F(ComboTest, TheComboTextPopsUpThenFadesWhenTheComboEnds) {
    auto* text = combo->textComboUser->GetComponent<TextMesh>();
    InGameComboManager::hitByUser();
    RunFor(0.1f);
    InGameComboManager::hitByUser();
    EXPECT_EQ(text->color.a, 0.f);  // the second hit pops in from see-through
    RunFor(0.3f);
    EXPECT_TRUE(text->isVisible());
    EXPECT_NEAR(text->color.r, combo->colorCombo.r, 1e-4);
    EXPECT_NEAR(text->color.a, 1.f, 1e-4);
    RunFor(1.45f + 0.3f + 0.35f);
    EXPECT_FALSE(text->isVisible());
}

TEST_F(ComboTest, HeadBlocksRaiseTheirEventAndFillNothing) {
    BarEvents bars;
    static int heads;
    heads = 0;
    auto onHead = +[] { ++heads; };
    InGameComboManager::HeadBlock.Subscribe(onHead);
    InGameComboManager::hitHeadBlock();
    const float shownAt = combo->LastHeadBlockTextTime;
    RunFor(5);
    InGameComboManager::hitHeadBlock();
    EXPECT_EQ(combo->LastHeadBlockTextTime, shownAt);  // the text waits 10 s
    InGameComboManager::HeadBlock.Unsubscribe(onHead);
    EXPECT_EQ(heads, 2);
    EXPECT_TRUE(bars.fillUser.empty());
    EXPECT_TRUE(bars.fillOpponent.empty());
}

TEST_F(ComboTest, WithoutAManagerHitsAreIgnored) {
    GameObject::Destroy(combo->gameObject());
    Frames(1);
    EXPECT_EQ(InGameComboManager::instance(), nullptr);
    BarEvents bars;
    InGameComboManager::hitByUser();
    InGameComboManager::hitHeadBlock();
    EXPECT_TRUE(bars.fillOpponent.empty());
}

// Regression: the combo texts stood at fixed world places under the camera,
// so a zoomed-in view put "Combo X3" over the opponent's HUD panel. On the
// camera they keep their place and size on the screen at every zoom.
TEST_F(FightTest, ComboTextsOnTheCameraKeepTheirScreenPlaceAtEveryZoom) {
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform.SetPosition({3, -2, 10});
    auto* cam = camObject->AddComponent<Camera>();
    const float reference = 6.5f;
    InGameComboManager* m = InGameComboManager::CreateOnCamera({5.1f, 1.6f, -10}, {-5.1f, 1.6f, -10}, *camObject, reference);
    ASSERT_NE(m, nullptr);
    auto screenOf = [&](GameObject* text) { return cam->WorldToScreenPoint(text->transform.position(), 1280, 720); };
    cam->orthographicSize = reference;
    Frames(1);
    const Vector2 user = screenOf(m->textComboUser.get()), opponent = screenOf(m->textComboOpponent.get());
    const float size = m->textComboUser->transform.lossyScale().y / reference;
    for (float zoom : {4.f, 10.f, 11.5f}) {
        cam->orthographicSize = zoom;
        Frames(1);
        EXPECT_NEAR(screenOf(m->textComboUser.get()).x, user.x, 0.5f) << zoom;
        EXPECT_NEAR(screenOf(m->textComboUser.get()).y, user.y, 0.5f) << zoom;
        EXPECT_NEAR(screenOf(m->textComboOpponent.get()).x, opponent.x, 0.5f) << zoom;
        // The font follows the scale: the same pixels high on the screen.
        EXPECT_NEAR(m->textComboUser->transform.lossyScale().y / zoom, size, 1e-4f) << zoom;
    }
    // Under the announcer's line (canvas 170 above the middle of 768) and the HUD's panels.
    EXPECT_LT(user.y - 360, (170.f - 31 - 33) / 768 * 720);
    EXPECT_LT(user.x, 640);  // world +x is the screen's left: the player's side
}
