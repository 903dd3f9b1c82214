// The board screen over a scripted game service: the loading, shown, empty
// and offline states, the player's row, tabs whose late answers are dropped,
// closing by the button and the back key.

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "menus/LeaderboardScreen.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/sdk/FakeGameService.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "services/GameCenterManager.h"

namespace kav::test {
namespace {

using GCM = GameCenterManager;
using State = LeaderboardScreen::State;

// Drives a LeaderboardScreen over a fake game service that holds its answers back until the test
// releases them, so each state can be checked before, between and after answers. SetUp fills the
// wins board and builds the screen; a test then opens a board, clicks widgets by name and reads
// shown texts and colours back. Obj is the one way from a name to a widget, and the other helpers
// go through it. Requests queue up in `service.pageLoads` in the order they were made.
class BoardScreen : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Deferral is switched on before the sign-in, so the sign-in has to be released by
        // AnswerAll as well; from here on a page load stays pending until a test answers it.
        service.deferred = true;
        service.Authenticate(nullptr);
        service.AnswerAll();
        GameService::SetCurrent(&service);
        GameService::BoardPage wins;
        // Rows 2 and 3 tie on rank 2 and value 31, the same figures as `me`, so rank and value
        // cannot tell the player's row from its neighbour.
        wins.entries = {{1, "p-a", "Çağrı Öztürk", 40}, {2, "player-1", "", 31}, {2, "p-c", "Işıl", 31}};
        wins.me = GameService::PlayerRank{2, 31, 3};
        wins.total = 3;
        // Only the wins board gets a page; the endless board has none, which is what the
        // empty-board test relies on.
        service.pages[GCM::MostWinLeaderboard] = wins;
        screen = GameObject::Create("Screen")->AddComponent<LeaderboardScreen>();
        Frames(1);
    }
    void TearDown() override {
        // The current service points at a member of this fixture, so it is unset before the
        // fixture goes away.
        GameService::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
    /// The screen's object of that name, shown or not.
    GameObject* Obj(const std::string& name) const {
        // An unknown name fails the test here and yields null, so a mistyped name cannot pass as a
        // hidden widget in EXPECT_FALSE(Shown(...)).
        Transform* t = screen->gameObject()->transform.Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? t->gameObject() : nullptr;
    }
    // Counts the parents too: a widget that is active itself under a hidden parent is not shown.
    bool Shown(const std::string& name) const {
        GameObject* o = Obj(name);
        return o && o->activeInHierarchy();
    }
    // Without a label the result carries the name, so a failed comparison says which widget was
    // missing.
    std::string Text(const std::string& name) const {
        GameObject* o = Obj(name);
        UiLabel* l = o ? o->GetComponent<UiLabel>() : nullptr;
        return l ? l->text() : "<none: " + name + ">";
    }
    Color RowColor(int row) const {
        GameObject* o = Obj("LeaderboardRow" + std::to_string(row));
        return o ? o->GetComponent<UiSprite>()->color : Color::Black();
    }
    // Raises the event directly, past input and hit testing, so it works on covered buttons too.
    // The object must exist and carry a UiButton.
    void Click(const std::string& name) const {
        UiButton* b = Obj(name)->GetComponent<UiButton>();
        b->onClick.Raise(b);
    }

    FakeGameService service;
    LeaderboardScreen* screen = nullptr;
};

TEST_F(BoardScreen, ShowsTheTopRowsAndThePlayersOwnPlaceOnceTheyArrive) {
    screen->Open(GCM::MostWinLeaderboard);
    EXPECT_EQ(screen->state(), State::Loading);
    EXPECT_TRUE(Shown("LeaderboardStatus"));
    EXPECT_FALSE(Shown("LeaderboardMyRow")) << "no dashes while loading";
    // One Open makes one request, still unanswered at this point.
    ASSERT_EQ(service.pageLoads.size(), 1u);
    EXPECT_EQ(service.pageLoads[0].limit, LeaderboardScreen::TOP_ROWS);
    service.AnswerAll();

    EXPECT_EQ(screen->state(), State::Shown);
    EXPECT_FALSE(Shown("LeaderboardStatus"));
    EXPECT_EQ(Text("LeaderboardRow1Name"), "Çağrı Öztürk");
    EXPECT_EQ(Text("LeaderboardRow3Rank"), "2") << "a tie shares its rank";
    EXPECT_EQ(Text("LeaderboardRow2Name"), UiLabel::Translate(LeaderboardScreen::YOU_KEY)) << "the player without a name";
    // Row 1 differs in rank, but row 3 ties with the player, so a highlight chosen by rank would
    // fail the second comparison.
    EXPECT_FALSE(RowColor(2) == RowColor(1)) << "the player's row is highlighted";
    EXPECT_FALSE(RowColor(2) == RowColor(3));
    EXPECT_TRUE(Shown("LeaderboardMyRow"));
    EXPECT_EQ(Text("LeaderboardMyRank"), "2");
    EXPECT_EQ(Text("LeaderboardMyValue"), "31");
}

TEST_F(BoardScreen, TheEndlessTabAsksForTheWeekAndAnEmptyBoardSaysSo) {
    screen->Open(GCM::MostWinLeaderboard);
    Click(std::string("LeaderboardTab") + GCM::EndlessLeaderboard);
    // Both requests are now pending, the wins page first and the endless page second.
    ASSERT_EQ(service.pageLoads.size(), 2u);
    EXPECT_EQ(service.pageLoads[0].scope, GameService::TimeScope::AllTime);
    EXPECT_EQ(service.pageLoads[1].board, GCM::EndlessLeaderboard);
    EXPECT_EQ(service.pageLoads[1].scope, GameService::TimeScope::Week);

    service.AnswerNext();  // the wins tab's answer, come too late
    // Had the late answer been accepted, the wins rows would now stand under the endless tab.
    EXPECT_EQ(screen->state(), State::Loading);
    EXPECT_TRUE(screen->rows().empty());
    service.AnswerNext();
    EXPECT_EQ(screen->state(), State::Empty);
    EXPECT_EQ(screen->board(), GCM::EndlessLeaderboard);
}

TEST_F(BoardScreen, ItsTabsAndItsCloseButtonAreCredited) {
    RecordingAnalytics analytics;
    screen->Open(GCM::MostWinLeaderboard);
    Click(std::string("LeaderboardTab") + GCM::EndlessLeaderboard);
    Click("LeaderboardCloseButton");
    // No answer was released, so the credits do not depend on a board having loaded.
    const auto tabs = analytics.Find(Analytics::CUSTOM, "Button:Leaderboard:Tab");
    ASSERT_EQ(tabs.size(), 1u);
    EXPECT_EQ(std::get<std::string>(*tabs[0]->Find("Board")), GCM::EndlessLeaderboard);
    EXPECT_EQ(analytics.Find(Analytics::CUSTOM, "Button:Leaderboard:CloseButton").size(), 1u);
}

TEST_F(BoardScreen, WithoutTheServiceItShowsTheOfflineState) {
    // Set after SetUp's sign-in, so the service drops out between signing in and the page load.
    service.offline = true;
    screen->Open("NoSuchBoard");
    EXPECT_EQ(screen->board(), GCM::MostWinLeaderboard) << "an unknown board opens the first tab";
    service.AnswerAll();
    EXPECT_EQ(screen->state(), State::Offline);
    EXPECT_TRUE(Shown("LeaderboardStatus"));
    EXPECT_FALSE(Shown("LeaderboardMyRow"));
}

TEST_F(BoardScreen, TheCloseButtonAndTheBackKeyCloseItAndLateAnswersAreDropped) {
    screen->Open(GCM::MostWinLeaderboard);
    Click("LeaderboardCloseButton");
    EXPECT_FALSE(screen->IsOpen());
    // The load was still pending when the screen closed; its answer must neither reopen the screen
    // nor fill the rows.
    service.AnswerAll();
    EXPECT_EQ(screen->state(), State::Closed);
    EXPECT_TRUE(screen->rows().empty());

    screen->Open(GCM::MostWinLeaderboard);
    service.AnswerAll();
    ASSERT_TRUE(screen->IsOpen());
    ScriptedInput keys;
    keys.PressKey(Key::Escape);
    Engine::Get().onPollInput = [&keys] { Input::BeginFrame(&keys, Time::time); };
    Frames(2);
    // The hook refers to the local `keys`, so it has to be cleared before the test returns.
    Engine::Get().onPollInput = nullptr;
    EXPECT_FALSE(screen->IsOpen());
}

}  // namespace
}  // namespace kav::test
