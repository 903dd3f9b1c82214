// The start scene's expansion-file check: straight on where there are no
// expansion files, and on Android the three ways the files can stand.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../fight/FightHarness.h"
#include "menus/LoadingScene.h"
#include "menus/TutorialManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/sdk/ExpansionFiles.h"
#include "services/ObbLoader.h"

namespace kav::test {
namespace {

// The store's downloader as a test wants it: which storage and files there
// are, and how often a fetch was asked for.
class StagedExpansionFiles : public ExpansionFiles {
public:
    // Installed for as long as it lives: the constructor makes this object the current downloader
    // and the destructor leaves none. Two alive at once would clash, since the first to go clears
    // the other's place.
    StagedExpansionFiles() { ExpansionFiles::SetCurrent(this); }
    ~StagedExpansionFiles() override { ExpansionFiles::SetCurrent(nullptr); }

    bool RunningOnAndroid() const override { return android; }
    std::optional<std::string> ExpansionFilePath() const override { return folder; }
    // The folder is only a prefix, so "/sdcard/Android/obb/kavrona" gives
    // "/sdcard/Android/obb/kavrona/main.obb"; no real file is looked for.
    std::optional<std::string> MainOBBPath(const std::string& f) const override {
        return mainPresent ? std::optional(f + "/main.obb") : std::nullopt;
    }
    std::optional<std::string> PatchOBBPath(const std::string& f) const override {
        return patchPresent ? std::optional(f + "/patch.obb") : std::nullopt;
    }
    // Only counts. The present flags stay as they were, so a test that wants the download to
    // finish has to make its result appear itself.
    void FetchOBB() override { ++fetches; }

    bool android = true;
    std::optional<std::string> folder = "/sdcard/Android/obb/kavrona";
    bool mainPresent = true, patchPresent = true;
    int fetches = 0;
};

class StartScene : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        // An empty function, not null, so that calling it does nothing. It is static and outlives
        // the test, hence the reset in TearDown.
        TutorialManager::CreateManagers = [] {};
        Application::platform = Application::Platform::Android;
    }
    void TearDown() override {
        TutorialManager::CreateManagers = nullptr;
        h.reset();  // puts the platform back
    }
    static std::string SceneName() {
        const Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    bool WentOn() const { return SceneName() == SceneManager::NameOfIndex(ObbLoader::NEXT_SCENE_INDEX); }
    /// Loads the start scene; true when it has already gone on two frames later.
    bool StartAndLook() {
        // EXPECT, because a fatal ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(h->Load(LoadingScene::START_SCENE));
        return WentOn();
    }

    // Declared before the harness, so the downloader is in place before SetUp starts the engine
    // and is destroyed after it.
    StagedExpansionFiles files;
    std::unique_ptr<FightHarness> h;
};

TEST_F(StartScene, GoesOnAtOnceUnlessBothSaySoOnAndroid) {
    struct Case {
        const char* name;
        Application::Platform platform;
        bool downloaderOnAndroid;
    };
    // Three of the four pairings; the fourth, Android on both sides, is what the other tests run
    // with.
    const Case cases[] = {
        {"desktop", Application::Platform::Desktop, false},
        {"a desktop build with an Android downloader", Application::Platform::Desktop, true},
        {"an Android engine without the downloader", Application::Platform::Android, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application::platform = c.platform;
        files.android = c.downloaderOnAndroid;
        files.folder = std::nullopt;  // would stop an Android start
        EXPECT_TRUE(StartAndLook());
        EXPECT_EQ(files.fetches, 0);
    }
}

TEST_F(StartScene, OnAndroidWithBothFilesGoesOnAtOnce) {
    EXPECT_TRUE(StartAndLook());
    EXPECT_EQ(files.fetches, 0);
}

TEST_F(StartScene, WithoutExternalStorageTheGameStaysInTheStartScene) {
    files.folder = std::nullopt;
    EXPECT_FALSE(StartAndLook());
    // Time for six half-second checks, so a loader that went on late would be caught too.
    h->RunFor(3);
    EXPECT_EQ(SceneName(), LoadingScene::START_SCENE);
    EXPECT_TRUE(Log::CapturedContains("External storage is not available!"));
    EXPECT_EQ(files.fetches, 0);
}

TEST_F(StartScene, AMissingFileIsFetchedAndTheGameGoesOnAtTheFirstCheckThatFindsTheResources) {
    for (const bool mainMissing : {true, false}) {
        SCOPED_TRACE(mainMissing ? "main file missing" : "patch file missing");
        // Exactly one file is missing in each pass: with mainMissing true, main is absent and
        // patch present.
        files.mainPresent = !mainMissing;
        files.patchPresent = mainMissing;
        // The downloader outlives the harness rebuilt at the end of each pass, so its count has to
        // be cleared by hand.
        files.fetches = 0;
        const float started = Time::time;
        EXPECT_FALSE(StartAndLook());
        EXPECT_EQ(files.fetches, 1);
        // The download finishes 1.2 s in; the checks come every half second.
        h->RunUntil([&] { return Time::time - started >= 1.2f; });
        // The checks at 0.5 s and 1.0 s have passed without finding the resource.
        EXPECT_FALSE(WentOn());
        // The missing file's flag stays down: it is this resource turning up that lets the game go
        // on.
        Resources::Register<Template>(ObbLoader::TEST_RESOURCE, [] {
            return std::make_shared<Template>(Template{ObbLoader::TEST_RESOURCE, nullptr});
        });
        ASSERT_TRUE(h->RunUntil([&] { return WentOn(); }, 1));
        // 3 * 0.5 = 1.5 s, the first check after 1.2 s. The wait above would also accept the check
        // at 2.0 s; this line does not.
        EXPECT_NEAR(Time::time - started, 3 * ObbLoader::CHECK_SECONDS, 0.05f);
        EXPECT_EQ(files.fetches, 1) << "one fetch, however long it takes";
        // The second pass needs a fresh engine that has not gone on yet. Ending on SetUp leaves
        // the fixture whole for the TearDown gtest still runs.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace kav::test
