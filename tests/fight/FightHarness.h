#pragma once
// FightHarness: a whole fight driven by hand, the way the game runs it but
// with everything a test must control fixed:
//   - the long-lived managers started as the game starts them, with the
//     saved state in a temporary folder (removed at the end);
//   - a fixed frame time and a seeded random generator;
//   - a fake wall clock standing at a chosen moment, in a chosen time zone;
//   - a device that reads a chosen language (English unless asked), so the
//     texts do not depend on the machine's locale;
//   - scripted input (taps and keys at game times, or injected now; a
//     `tap @Name` finds its widget as the game's does);
//   - optionally the headless renderer, so what a player would see is kept.
//
//     FightHarness h;
//     h.Load("GameScene01");
//     h.RunUntilRoundStarted();
//     h.input().Tap(0.8f, 0.5f);
//     h.RunFor(0.3f);
//     EXPECT_EQ(h.player()->CurrentFlyState, EggController::FlyState::WillDash);
//
// One harness at a time (the engine is process-wide). Times are seconds of
// game time unless a name says otherwise.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "core/GameEventManager.h"
#include "core/Localization.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/MissionCardFiller.h"
#include "menus/TutorialManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/base/TimeZone.h"
#include "platform/base/WallClock.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/WorldRenderer.h"
#include "platform/sdk/Device.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiSystem.h"
#include "store/StoreManager.h"

namespace kav::test {

struct FightHarnessOptions {
    uint64_t seed = 1;
    /// Real seconds each frame lasts.
    float frameTime = 1.0f / 60.0f;
    WallClock::Instant now = WallClock::FromUtc(2026, 6, 15, 12, 0, 0);
    /// A zone with summer time, so rules that care about it are exercised.
    std::string timeZone = "Europe/Berlin";
    /// Draw every frame with the headless back end (slower: arena art is painted).
    bool render = false;
    int screenWidth = 1280;
    int screenHeight = 720;
    /// Scripted input (the grammar of ScriptedInput), game times.
    std::string script;
    /// The computer fighter steers the opponent's egg, as in the game. Off,
    /// the opponent only moves when something moves it, so a test of the
    /// player's side is not disturbed.
    bool computerFighter = false;
    /// The device's language code ("en", "tr", "de"; see Device::PreferredLanguage).
    std::string deviceLanguage = "en";
    /// A fresh folder is paid its daily bonus a second in, and the pop-up
    /// covers the screen for 5 s. Off, today's bonus counts as paid already,
    /// so taps reach the fight from the start.
    bool dailyBonusDue = false;
};

class FightHarness {
public:
    explicit FightHarness(FightHarnessOptions options = {})
        : options_(std::move(options)),
          clock_(options_.now),
          clockScope_(clock_),
          zoneScope_(TimeZone::Named(options_.timeZone)),
          languageScope_(options_.deviceLanguage) {
        MakeSaveFolder();
        Prefs::Open(saveFolder_);
        if (!options_.dailyBonusDue)
            Prefs::Encrypted().SetLong(StoreManager::LAST_BONUS_TIME_KEY, StoreManager::GetEpochTime());
        Log::StartCapture();
        EngineConfig config;
        config.seed = options_.seed;
        Engine& engine = Engine::Get();
        engine.Init(config);
        if (!options_.script.empty()) {
            EXPECT_TRUE(input_.Parse(options_.script, "fight harness script"));
        }
        input_.SetNameResolver(&UiLookup::ForTap);
        Input::Reset();
        Input::SetScreenSize(options_.screenWidth, options_.screenHeight);
        Camera::screenWidth = options_.screenWidth;
        Camera::screenHeight = options_.screenHeight;
        engine.onPollInput = [this] {
            Input::SetScreenSize(options_.screenWidth, options_.screenHeight);
            Input::BeginFrame(&input_, Time::time);
            GameContent::BeforeUpdate();
        };
        if (options_.render) {
            BackendConfig bc;
            bc.width = options_.screenWidth;
            bc.height = options_.screenHeight;
            backend_ = std::make_unique<HeadlessBackend>();
            backend_->Init(bc);
            engine.onRender = [this] {
                backend_->BeginFrame(Color::Black());
                WorldRenderer::Draw(*backend_);
                GameContent::DrawInterface(*backend_);
                backend_->EndFrame();
            };
        }
        GameContent::RegisterScenes();
        GameContent::CreateLongLivedManagers();
        SceneManager::sceneLoaded.Subscribe(this, &FightHarness::OnSceneLoaded);
    }

    ~FightHarness() {
        SceneManager::sceneLoaded.Unsubscribe(this, &FightHarness::OnSceneLoaded);
        Engine& engine = Engine::Get();
        engine.Shutdown();
        engine.onPollInput = nullptr;
        engine.onRender = nullptr;
        if (backend_) backend_->Shutdown();
        // The interface must not keep the back end this harness drew with:
        // the next harness may draw nothing.
        UiSystem::ResetForTests();
        Prefs::Close();
        Pool::ClearForTests();
        Resources::ClearAllForTests();
        SceneManager::ClearRegistryForTests();
        GameEventManager::ResetForTests();
        MatchManager::ResetStaticsForTests();
        GameManager::GameInProgress = false;
        TutorialManager::ResetForTests();
        MissionCardFiller::Deferred.clear();  // level-ups held back under an end screen
        Application::Reset();
        Input::Reset();
        Localization::SetLanguage(Localization::Language::English);
        Log::StopCapture();
        std::error_code ec;
        std::filesystem::remove_all(saveFolder_, ec);
    }

    FightHarness(const FightHarness&) = delete;
    FightHarness& operator=(const FightHarness&) = delete;

    /// Loads a scene and runs the frames that build and start it (its
    /// objects have run Start: the eggs exist).
    bool Load(const std::string& scene = "GameScene01") {
        if (!SceneManager::LoadScene(scene)) return false;
        Frames(2);
        return true;
    }

    void Frame() { Engine::Get().Frame(options_.frameTime); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Runs frames until `seconds` more of game time have passed.
    void RunFor(float seconds) {
        const float until = Time::time + seconds;
        for (int guard = 0; Time::time + 1e-5f < until && guard < 1000000; ++guard) Frame();
    }
    /// Runs frames until `done` holds (checked after each frame) or
    /// `maxSeconds` of game time have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, float maxSeconds = 120) {
        const float until = Time::time + maxSeconds;
        while (Time::time < until) {
            Frame();
            if (done()) return true;
        }
        return false;
    }
    bool RunUntilRoundStarted(float maxSeconds = 10) {
        return RunUntil([] { return GameManager::GameInProgress; }, maxSeconds);
    }

    ScriptedInput& input() { return input_; }
    WallClock::Fake& clock() { return clock_; }
    const std::string& saveFolder() const { return saveFolder_; }
    HeadlessBackend* backend() { return backend_.get(); }
    const FightHarnessOptions& options() const { return options_; }

    GameManager* fight() const { return Singleton<GameManager>::TryInstance(); }
    MatchManager* match() const { return MatchManager::Instance.get(); }
    EggController* player() const { return fight() ? fight()->EggControllerUser.get() : nullptr; }
    EggController* opponent() const { return fight() ? fight()->EggControllerOpponent.get() : nullptr; }

    /// Where `world` appears on the screen, as fractions (x from the left,
    /// y from the bottom), for scripting a tap on it.
    Vector2 ScreenFractionOf(Vector3 world) const {
        Camera* cam = Camera::main();
        if (!cam) return {0.5f, 0.5f};
        Vector2 px = cam->WorldToScreenPoint(world, options_.screenWidth, options_.screenHeight);
        return {px.x / static_cast<float>(options_.screenWidth), px.y / static_cast<float>(options_.screenHeight)};
    }

private:
    // Every load of an arena (each round) builds its eggs afresh.
    void OnSceneLoaded(std::string) {
        if (options_.computerFighter) return;
        if (GameManager* f = Singleton<GameManager>::TryInstance()) f->EggAIComponentPref.clear();
    }

    void MakeSaveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-fight-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary save folder";
        saveFolder_ = buffer.data();
    }

    FightHarnessOptions options_;
    WallClock::Fake clock_;
    WallClock::TestScope clockScope_;
    TimeZone::TestScope zoneScope_;
    Device::LanguageScope languageScope_;
    std::string saveFolder_;
    ScriptedInput input_;
    std::unique_ptr<HeadlessBackend> backend_;
};

}  // namespace kav::test
