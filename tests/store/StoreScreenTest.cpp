// The store as the game shows it: added to every scene, opened through the
// store opener, driven by widget name through the fight harness; its videos
// from the desktop player on the harness's fake time, or from the scripted
// ad service where a misbehaving package is the point.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../fight/FightHarness.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/BlackOutColliderCloser.h"
#include "platform/engine/Pool.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "store/AdsManager.h"
#include "store/DesktopRewardedVideo.h"
#include "store/RewardedVideoPlayer.h"
#include "store/StoreCardHandler.h"
#include "store/StoreHandler.h"
#include "store/StoreManager.h"

namespace kav::test {
namespace {

class Store : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the scene and
    // store() without checking them again.
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        ASSERT_NE(store(), nullptr) << "the scene has no store screen";
        LinkOpener::ForgetForTests();
    }
    // The earlier service goes back first, because AdService would otherwise keep pointing at the
    // scripted one after the fixture destroys it. Tests that never called Scripted() leave the
    // service as it was.
    void TearDown() override {
        if (scripted) AdService::SetCurrent(previous);
        h.reset();
    }

    // Looked up on each call and never kept, so it turns null once the store's object is
    // destroyed. The test without a store screen relies on this.
    static StoreHandler* store() { return Singleton<StoreHandler>::TryInstance(); }
    // The scripted package stands in for the desktop video.
    ScriptedAds& Scripted() {
        // Installs the scripted service on the first call only. A second install would save the
        // scripted service itself as the previous one, and TearDown could not bring the real one
        // back.
        if (!scripted) {
            previous = AdService::Current();
            scripted = std::make_unique<ScriptedAds>();
            AdService::SetCurrent(scripted.get());
        }
        return *scripted;
    }
    // A store that is already open is closed by this call, so a test that wants a new page has to
    // close the old one first.
    void Open(StoreItemType page, StoreOpener::Closed closed = nullptr) {
        StoreOpener::Open(page, std::move(closed), 0);
    }
    // Opens and lets the cards slide in, so a finger can take them.
    void OpenSettled(StoreItemType page) {
        Open(page);
        h->RunFor(2);
    }
    // Runs four frames after the tap so that its effects are in place when the next line checks
    // them.
    void Tap(const char* name) {
        h->input().TapNamed(name);
        h->Frames(4);
    }
    // A widget that exists but is hidden counts as not shown; the lookup has to find it and give
    // no reason for hiding it.
    static bool Shows(const char* name) {
        const UiLookup::Result r = UiLookup::Find(name);
        return r.widget && UiLookup::HiddenReason(*r.widget).empty();
    }
    // Gives the ids in list order, which is what the tests compare. Entries whose card has been
    // destroyed read as null and are skipped, and a card's object carries its catalogue Id as its
    // name.
    static std::vector<std::string> ShownCards() {
        std::vector<std::string> ids;
        for (const auto& card : store()->StoreCardList)
            if (card.get()) ids.push_back(card->gameObject()->name);
        return ids;
    }
    // Returns null for an unknown id. Callers use the result directly, so they assert on
    // ShownCards() beforehand.
    static StoreCardHandler* Card(const std::string& id) {
        for (const auto& card : store()->StoreCardList)
            if (card.get() && card->gameObject()->name == id) return card.get();
        return nullptr;
    }
    // Counts matching log lines, because the last link alone could not show that the same page was
    // opened twice.
    static int OpenedLinks() {
        int n = 0;
        for (const std::string& line : Log::Captured())
            if (line.find("Opening link") != std::string::npos) ++n;
        return n;
    }
    // A paid video adds two events, one "Show" under AD and one under ATTRIBUTION, so the tests
    // expect 2 after one payment and 0 after none.
    size_t AdEventsSent() const {
        return analytics.Find(Analytics::AD, "Show").size() + analytics.Find(Analytics::ATTRIBUTION).size();
    }

    // A direct member, so it exists before SetUp loads the scene and is still there when TearDown
    // resets the harness.
    RecordingAnalytics analytics;
    std::unique_ptr<FightHarness> h;
    std::unique_ptr<ScriptedAds> scripted;
    AdService* previous = nullptr;
};

TEST_F(Store, EachPageShowsItsVideoCardThenTheInstagramCardInSlots250Apart) {
    struct Case {
        StoreItemType page;
        int videoAmount;
        const char* icon;
        RewardType reward;
    };
    // Only the video card differs between the pages, in amount, icon and reward. The Instagram
    // card offers 5 energy on both, even on the gold page.
    const Case cases[] = {{StoreItemType::GoldPack, 1000, "01IconCoin", RewardType::Gold},
                          {StoreItemType::EnergyPack, 1, "01IconEnergy", RewardType::Energy}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.videoAmount);
        Open(c.page);
        ASSERT_EQ(ShownCards(), (std::vector<std::string>{"RewardedVideoCard", "InstagramCard"}));
        StoreCardHandler* video = Card("RewardedVideoCard");
        StoreCardHandler* instagram = Card("InstagramCard");
        EXPECT_EQ(video->amount, c.videoAmount);
        EXPECT_EQ(video->rewardType, c.reward);
        EXPECT_EQ(video->AmonthLabel->text(), std::to_string(c.videoAmount));
        EXPECT_EQ(video->SmallIcon->textureName, c.icon);
        EXPECT_EQ(instagram->amount, 5);
        EXPECT_EQ(instagram->SmallIcon->textureName, "01IconEnergy");
        // A card's x is its index times 250, so the first stands at 0 and the second at 250.
        EXPECT_EQ(video->gameObject()->transform.localPosition().x, 0);
        EXPECT_EQ(instagram->gameObject()->transform.localPosition().x, 250);
        EXPECT_FLOAT_EQ(video->gameObject()->transform.localScale().x, 0.7f);
        // Read before any frame has run, so the list is still at the start of its slide. Three
        // seconds later it has to rest at -390, within half a unit.
        EXPECT_EQ(store()->StoreScrollView->transform.localPosition().x, 500) << "the list slides in from 500";
        h->RunFor(3);
        EXPECT_NEAR(store()->StoreScrollView->transform.localPosition().x, -390, 0.5f);
        EXPECT_TRUE(Shows("RewardedVideoCard"));
        EXPECT_TRUE(Shows("InstagramCard"));
        // Needed for the next turn of the loop as well: with the store still open, the second Open
        // would close it instead of showing the energy page.
        Tap("StoreCloseButton");
        EXPECT_FALSE(store()->IsOpen());
    }
}

TEST_F(Store, TheCloseButtonTellsTheOpenerFalseOnceAndASecondOpenCloses) {
    // A list instead of a flag, so that a repeated call shows up as well as a wrong value.
    std::vector<bool> told;
    Open(StoreItemType::GoldPack, [&](bool b) { told.push_back(b); });
    Tap("StoreCloseButton");
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_EQ(Pool::CountAvailable("RewardedAdsPref"), 1) << "a closed store's cards go back to their pools";
    EXPECT_EQ(Pool::CountAvailable("InstagramSharePref"), 1);

    Open(StoreItemType::EnergyPack, [&](bool b) { told.push_back(b); });
    EXPECT_TRUE(store()->IsOpen());
    // Passes no callback, so an entry added to the list here could only come from the callback of
    // the open before it. The list has to stay at one entry.
    Open(StoreItemType::EnergyPack);
    EXPECT_FALSE(store()->IsOpen()) << "a request while open closes the store";
    EXPECT_TRUE(ShownCards().empty());
    EXPECT_EQ(told.size(), 1u) << "only the close button tells the opener";
}

// A file-level counter because the handler is a plain function with nowhere to keep a count. The
// test sets it to zero at its start.
int behindClicks = 0;
void CountBehindClick(UiButton*) { ++behindClicks; }

TEST_F(Store, NothingBehindTheOpenStoreTakesATap) {
    behindClicks = 0;
    GameObject* screen = GameObject::Create("SomeScreen");
    screen->AddComponent<UiRoot>();
    GameObject* behind = GameObject::Create("BehindButton", &screen->transform);
    // Large enough to lie under both tap points, so a tap that the store lets through is sure to
    // land on this button.
    behind->AddComponent<UiSprite>()->size = {4000, 4000};
    behind->AddComponent<UiButton>()->onClick.Subscribe(&CountBehindClick);
    h->Frame();

    Open(StoreItemType::GoldPack);
    h->Frame();
    EXPECT_EQ(UiLookup::Find("BehindButton").status, UiLookup::Status::Hidden);
    // One tap near a corner, on the backdrop, and one in the middle, over the store's own content.
    // Neither may reach the button behind or close the store.
    h->input().Tap(0.02f, 0.02f);
    h->input().Tap(0.5f, 0.5f);
    h->Frames(6);
    EXPECT_EQ(behindClicks, 0) << "a tap went through the store";
    EXPECT_TRUE(store()->IsOpen()) << "a tap on the backdrop is not a close";
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 1) << "the menus' buttons are not told of the store";
    Tap("StoreCloseButton");
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 0);
    // Repeats the corner tap with the store closed. It has to count, which proves that the button
    // could be hit there and that the zero above was the store's doing.
    h->input().Tap(0.02f, 0.02f);
    h->Frames(3);
    EXPECT_EQ(behindClicks, 1) << "the same tap with the store closed";
}

// The desktop video on the harness's fake time: a second to load, fifteen to watch.
TEST_F(Store, TheEnergyVideoWatchedToTheEndPaysOneEnergyAndClosedEarlyNothing) {
    // The timings below belong to the desktop player, so the test stops at once if another service
    // is in place.
    ASSERT_NE(dynamic_cast<DesktopRewardedVideo*>(AdService::Current()), nullptr);
    const int energy = UserManager::EnergyCount();
    OpenSettled(StoreItemType::EnergyPack);

    Tap("RewardedVideoCard");
    ASSERT_TRUE(Shows("RewardedVideoFootage"));
    EXPECT_FALSE(Shows("RewardedVideoSkipButton")) << "no skip in the first five seconds";
    // The cast gives null both for a missing widget and for one that is not a label, and the
    // assert after it covers both.
    auto* timeLabel = dynamic_cast<UiLabel*>(UiLookup::Find("RewardedVideoTimeLabel").widget);
    ASSERT_NE(timeLabel, nullptr);
    EXPECT_NE(timeLabel->text().find("15"), std::string::npos) << timeLabel->text();
    // Stops at about 13.5 of the 15 seconds, where nothing may be paid yet. The 1.6 seconds that
    // follow bring it to about 15.1, just past the end.
    h->RunFor(RewardedVideoPlayer::VIDEO_SECONDS - 1.5f);
    EXPECT_EQ(UserManager::EnergyCount(), energy) << "paid before the end";
    h->RunFor(1.6f);
    EXPECT_FALSE(Shows("RewardedVideoFootage"));
    EXPECT_EQ(UserManager::EnergyCount(), energy + 1);
    EXPECT_EQ(AdEventsSent(), 2u);

    // Saved at once: a fresh read of the disk has it.
    Prefs::Close();
    // Opens the same save folder again after the close, so the energy read next has to come from
    // what was written there.
    ASSERT_TRUE(Prefs::Open(h->saveFolder()));
    EXPECT_EQ(UserManager::EnergyCount(), energy + 1);

    // The next video needs its second of loading before the card can play it; the extra tenth
    // keeps the tap clear of that limit.
    h->RunFor(DesktopRewardedVideo::LOAD_SECONDS + 0.1f);
    Tap("RewardedVideoCard");
    h->RunFor(RewardedVideoPlayer::SKIP_AFTER_SECONDS + 0.2f);
    ASSERT_TRUE(Shows("RewardedVideoSkipButton"));
    Tap("RewardedVideoSkipButton");
    EXPECT_FALSE(Shows("RewardedVideoFootage"));
    // Waits a whole video's length after the skip, so a countdown that was still running would
    // have paid by now.
    h->RunFor(RewardedVideoPlayer::VIDEO_SECONDS);
    EXPECT_EQ(UserManager::EnergyCount(), energy + 1) << "a skipped video paid";
    EXPECT_EQ(AdEventsSent(), 2u);
}

TEST_F(Store, TheGoldVideoPaysOncePerTapWhateverThePackageReports) {
    ScriptedAds& ads = Scripted();
    const int gold = UserManager::GoldCount();
    // Comes before any card is tapped, so there is no pending reward and the completion must be
    // ignored.
    ads.Complete();
    EXPECT_EQ(UserManager::GoldCount(), gold) << "a completion with no card tapped paid";

    OpenSettled(StoreItemType::GoldPack);
    Tap("RewardedVideoCard");
    EXPECT_EQ(ads.shows, 1);
    ads.Complete();
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000);
    // The first completion used up the tap, so gold stays at 1000 above the start instead of
    // reaching 2000.
    ads.Complete();
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000) << "a duplicated completion paid again";
    EXPECT_EQ(analytics.Find(Analytics::AD, "Show").size(), 1u);
    EXPECT_EQ(analytics.Find(Analytics::ATTRIBUTION, "AdView").size(), 1u);

    // A new tap makes a new reward possible, but the skip ends it. The completion that follows is
    // treated like one with no tap.
    Tap("RewardedVideoCard");
    ads.Skip();
    ads.Complete();
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000) << "a completion after a skip paid";

    // A video whose card pays nothing sends no "reward given" events.
    Tap("RewardedVideoCard");
    // Changed between the tap and the completion, so the video does play but there is no reward
    // left to give when it ends.
    Singleton<StoreManager>::TryInstance()->rewardType = RewardType::None;
    ads.Complete();
    EXPECT_EQ(UserManager::GoldCount(), gold + 1000);
    // Both events come from the one video that paid at the start; the skipped and the unpaid one
    // added none.
    EXPECT_EQ(AdEventsSent(), 2u) << "events sent for a reward never paid";
}

TEST_F(Store, ANotReadyVideoAsksForALoadAndPaysNothing) {
    ScriptedAds& ads = Scripted();
    // The tap then has to ask for a load and show nothing. The completion sent afterwards belongs
    // to no shown video, so energy and events stay as they were.
    ads.ready = false;
    const int energy = UserManager::EnergyCount();
    OpenSettled(StoreItemType::EnergyPack);
    Tap("RewardedVideoCard");
    EXPECT_EQ(ads.loads, 1);
    EXPECT_EQ(ads.shows, 0);
    ads.Complete();
    EXPECT_EQ(UserManager::EnergyCount(), energy);
    EXPECT_EQ(AdEventsSent(), 0u);
}

TEST_F(Store, TheInstagramCardPaysFiveEnergyOnceAndIsGoneForGood) {
    // A catalogue with a second Instagram card: only the first tap pays.
    StoreManager* manager = Singleton<StoreManager>::TryInstance();
    // Held by value, so the extra card goes into a copy that takes effect only through UseContent.
    // This is done before the store is opened.
    StoreCatalogueData content = manager->content();
    content.storeItemsArray.push_back({StoreItemType::FollowInstagram, "InstagramCard2"});
    manager->UseContent(content);
    const int energy = UserManager::EnergyCount();
    OpenSettled(StoreItemType::GoldPack);
    ASSERT_EQ(ShownCards(), (std::vector<std::string>{"RewardedVideoCard", "InstagramCard", "InstagramCard2"}));
    // A foreign object under the list: the close-up must leave it alone.
    GameObject* other = GameObject::Create("NotACard", &store()->StoreScrollView->transform);
    // 777 is no multiple of 250, so a close-up that also moved this object into a slot would be
    // noticed.
    other->transform.SetLocalPosition({777, 0, 0});

    Tap("InstagramCard");
    EXPECT_EQ(UserManager::EnergyCount(), energy + 5);
    EXPECT_EQ(LinkOpener::LastLink(), "https://www.instagram.com/kavronagame/");
    // False once the reward has been paid. The later steps show that this holds for every
    // Instagram card, whatever its Id.
    EXPECT_FALSE(StoreManager::GetInstagramKey());
    EXPECT_EQ(ShownCards(), (std::vector<std::string>{"RewardedVideoCard", "InstagramCard2"}));
    // Removing the middle card does not move the others at once. The third card stays at 500 until
    // CLOSE_UP_DELAY has passed, then moves one slot to 250.
    EXPECT_EQ(Card("InstagramCard2")->gameObject()->transform.localPosition().x, 500);
    h->RunFor(StoreHandler::CLOSE_UP_DELAY + 0.1f);
    EXPECT_EQ(Card("InstagramCard2")->gameObject()->transform.localPosition().x, 250) << "the gap stays";
    EXPECT_EQ(other->transform.localPosition().x, 777);
    EXPECT_TRUE(Log::CapturedContains("childCount 2"));

    // This card was already on show when the reward was paid. Tapping it still removes it, but
    // gives no energy and opens no link.
    Tap("InstagramCard2");
    EXPECT_EQ(UserManager::EnergyCount(), energy + 5) << "the Instagram reward paid twice";
    EXPECT_EQ(OpenedLinks(), 1) << "the page was opened again";
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"RewardedVideoCard"});

    Tap("StoreCloseButton");
    // Both Instagram cards were destroyed when tapped, so the pool stays empty. A card that is
    // still listed when the store closes goes back and would make it 1.
    EXPECT_EQ(Pool::CountAvailable("InstagramSharePref"), 0) << "a destroyed card went back to its pool";
    // The catalogue in use still lists two Instagram cards, yet neither is shown on this page or
    // the other once the reward is taken.
    OpenSettled(StoreItemType::EnergyPack);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"RewardedVideoCard"});
    Tap("StoreCloseButton");

    // A restart: the stores read back from disk.
    Prefs::Close();
    // Both the energy and the fact that the reward was taken have to come back from disk, or the
    // card would return and pay again.
    ASSERT_TRUE(Prefs::Open(h->saveFolder()));
    EXPECT_EQ(UserManager::EnergyCount(), energy + 5);
    OpenSettled(StoreItemType::GoldPack);
    EXPECT_EQ(ShownCards(), std::vector<std::string>{"RewardedVideoCard"});
}

TEST_F(Store, AnOpenRequestInASceneWithoutAStoreScreenLogsAndFallsBack) {
    GameObject::Destroy(store()->gameObject());
    // The frame lets the destruction take effect before the store is looked up again.
    h->Frame();
    ASSERT_EQ(store(), nullptr);
    StoreOpener::Open(StoreItemType::GoldPack, nullptr, 120);
    EXPECT_TRUE(Log::CapturedContains("this scene has no store screen"));
    // These static helpers have to work with no store in the scene: the colour depends only on the
    // flag, true for energy, and the icon call returns null.
    EXPECT_EQ(StoreHandler::AmountColor(true), StorePalette::EnergyFontColor);
    EXPECT_EQ(StoreHandler::AmountColor(false), StorePalette::GoldFontColor);
    EXPECT_EQ(StoreHandler::SpawnFlyIcon(false, {}, nullptr), nullptr);
}

TEST_F(Store, TheFirstAdsManagerStaysWhenASecondIsMade) {
    AdsManager* first = AdsManager::Instance();
    ASSERT_NE(first, nullptr);
    GameObject* second = GameObject::Create("SecondAds");
    second->AddComponent<AdsManager>();
    // A Ref reads as null once its object is destroyed, where the raw pointer would be left
    // dangling. The check covers the whole object, not just the component on it.
    Ref<GameObject> secondRef = second;
    h->Frames(2);
    EXPECT_EQ(AdsManager::Instance(), first);
    EXPECT_EQ(secondRef.get(), nullptr) << "the second manager's object stays";
}

}  // namespace
}  // namespace kav::test
