// The start path: the start scene, the loading scene with its managers hook,
// the tap to continue while the tutorial is due, and the fight or menu it leads to.

#include <gtest/gtest.h>

#include <memory>

#include "StartPathFixture.h"
#include "menus/LoadingScene.h"
#include "menus/MainMenuHandler.h"
#include "menus/TutorialManager.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/ui/UiButton.h"

namespace kav::test {
namespace {

using StartPath = StartPathFixture;

// The walk runs from the start scene through the loading scene and the tap to the tutorial scene.
// TutorialInAction has to hold both before and after the tap.
TEST_F(StartPath, AFirstStartWaitsForATapThenGoesToTheTutorialFight) {
    ASSERT_TRUE(h->Load(LoadingScene::START_SCENE));
    ASSERT_TRUE(RunUntilScene(TutorialManager::SCENE_NAME, 0.5f));
    h->Frames(2);
    EXPECT_EQ(managersMade, 1);
    EXPECT_TRUE(TutorialManager::TutorialInAction);
    EXPECT_FALSE(Tappable("ClickToButton"));
    // Taken from the scene's own constants, the delay at index 3 plus one arrow's duration, so the
    // test follows when the timing changes.
    const float wait = LoadingScene::ARROW_DELAYS[3] + LoadingScene::ARROW_DURATION;
    h->RunFor(wait);
    ASSERT_TRUE(Tappable("ClickToButton"));
    h->RunFor(3);
    EXPECT_EQ(SceneName(), TutorialManager::SCENE_NAME) << "a due tutorial waits for the tap";

    h->input().TapNamed("ClickToButton");
    ASSERT_TRUE(RunUntilScene(TutorialManager::TUTORIAL_SCENE, 0.5f));
    EXPECT_TRUE(TutorialManager::TutorialInAction);
}

TEST_F(StartPath, WithTheTutorialDoneTheMenuComesByItself) {
    // Written before the load, so the loading scene finds the tutorial done and moves on without a
    // tap.
    Prefs::Encrypted().SetBool(TutorialManager::TUTORIAL_DONE_KEY, true);
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    // The two waits bracket the change: still on the loading scene after 1.3 s, on the menu by 1.6
    // s.
    EXPECT_FALSE(RunUntilScene(MainMenuHandler::SCENE_NAME, 1.3f)) << "left before the arrows were full";
    ASSERT_TRUE(RunUntilScene(MainMenuHandler::SCENE_NAME, 0.3f));
    EXPECT_EQ(managersMade, 1);
    EXPECT_FALSE(TutorialManager::TutorialInAction);

    // A first start of the menu shows the login buttons; the guest login the play button.
    h->RunFor(1);
    EXPECT_TRUE(Tappable("LoginGuest"));
    EXPECT_FALSE(Tappable("PlayButton"));
    h->input().TapNamed("LoginGuest");
    h->RunFor(1.2f);
    EXPECT_TRUE(Tappable("PlayButton")) << UiLookup::StatusName(UiLookup::Find("PlayButton").status);
    EXPECT_FALSE(Tappable("LoginGuest"));
}

TEST_F(StartPath, TheTapToContinueLoadsOnce) {
    ASSERT_TRUE(h->Load(TutorialManager::SCENE_NAME));
    h->RunFor(1.5f);
    TutorialManager* manager = Singleton<TutorialManager>::TryInstance();
    ASSERT_NE(manager, nullptr);
    int loads = 0;
    auto count = [&loads](std::string) { ++loads; };
    // Subscribe takes an object and a member function, so the counting lambda needs this wrapper.
    struct Counter {
        std::function<void(std::string)> f;
        void On(std::string s) { f(s); }
    } counter{count};
    // Subscribed after the first load, so only loads caused by the taps are counted.
    SceneManager::sceneLoaded.Subscribe(&counter, &Counter::On);
    // No frame runs between the two calls, so the second arrives before the scene can change.
    manager->ClickToContinue();
    manager->ClickToContinue();
    h->RunFor(0.5f);
    // The event must let go of the counter before this local goes out of scope.
    SceneManager::sceneLoaded.Unsubscribe(&counter, &Counter::On);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneName(), TutorialManager::TUTORIAL_SCENE);
}

}  // namespace
}  // namespace kav::test
