#include "app/GameHost.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/AutoplayMenuHop.h"
#include "app/GameContent.h"
#include "app/OnlineServices.h"
#include "app/QuestionDemo.h"
#include "app/StoreDemo.h"
#include "app/SimRunner.h"
#include "core/LanguageSetting.h"
#include "core/UserManager.h"
#include "fight/AutoPlayer.h"
#include "fight/EggAIDiveKick.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/TutorialManager.h"
#include "menus/TwoPlayerEndScreen.h"
#include "platform/engine/Application.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/base/StopSignal.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/WorldRenderer.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DataFolder.h"
#include "platform/sdk/DesktopNotifications.h"
#include "platform/sdk/FileAnalytics.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"

#include <iostream>

namespace kav {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::unique_ptr<RenderBackend> MakeBackend(const HostOptions& o, const std::string& dataDir) {
    BackendConfig cfg;
    cfg.saveFolder = dataDir;
    cfg.fixedFrameTime = 1.0 / std::max(1, o.fps);
    cfg.videoDriver = o.videoDriver;
    if (!o.headless) {
        auto sdl = std::make_unique<SdlBackend>();
        if (sdl->Init(cfg)) return sdl;
        Log::Error("No window could be opened; running headless");
    }
    auto headless = std::make_unique<HeadlessBackend>();
    headless->Init(cfg);
    return headless;
}

/// "shot.png" at 5.3 s → "shot-5.30.png" (a name without an extension gets `extension`).
std::string FileAt(const std::string& file, double at, const char* extension = ".png") {
    const size_t dot = file.rfind('.');
    const size_t slash = file.find_last_of('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    return fmt::format("{}-{:.2f}{}", stem, at, hasExtension ? file.substr(dot) : std::string(extension));
}

bool WriteReport(const std::string& file) {
    std::ofstream out(file);
    if (out) out << GameContent::Report().dump(2) << "\n";
    if (out) return true;
    Log::Error("Cannot write the report {}", file);
    return false;
}

/// Puts the eggs and the difficulty a developer asked for into the fight.
bool StageFight(const HostOptions& o) {
    std::string error;
    if (!o.playerEgg.empty()) {
        EggGuyData* egg = SimRunner::FindEgg(o.playerEgg, error);
        if (!egg) {
            Log::Error("--player {}; stopping", error);
            return false;
        }
        UserManager::SetChoosenEggGuy(egg);
    }
    if (!o.opponentEgg.empty()) {
        GameManager::StagedOpponentEgg = SimRunner::FindEgg(o.opponentEgg, error);
        if (!GameManager::StagedOpponentEgg) {
            Log::Error("--opponent {}; stopping", error);
            return false;
        }
    }
    if (o.difficulty >= 0) EggAIDiveKick::StagedDifficulty = o.difficulty;
    if (o.mode == "multi") MatchManager::CurrentGameMode = MatchManager::GameType::Multi;
    return true;
}

}  // namespace

int RunGame(const HostOptions& o) {
    const auto start = Clock::now();
    StopSignal::Install();
    std::optional<LanguageSetting::Language> language;
    if (!o.language.empty()) {
        if (o.language == "en" || o.language == "tr") language = LanguageSetting::FromLanguageCode(o.language);
        if (!language) {
            std::cerr << "--language must be en or tr, not " << Log::Quoted(o.language) << "\n";
            return 2;
        }
    }
    std::string dataDir = o.dataDir.empty() ? DataFolder::Default() : o.dataDir;
    if (!dataDir.empty() && DataFolder::Ensure(dataDir)) Prefs::Open(dataDir);
    else Log::Error("Saved state stays in memory for this run");
    // Installed before anything runs, so every event of the run is recorded;
    // without a data folder it drops them.
    FileAnalytics analytics;
    if (!dataDir.empty()) analytics.Open(dataDir);
    Analytics::Scope analyticsScope(analytics);
    // Before the managers: the wallet signs in 0.1 s after they start.
    std::unique_ptr<OnlineServices> online = OnlineServices::Start(OnlineServices::ChooseAddress(o.backend));

    std::unique_ptr<RenderBackend> backend = MakeBackend(o, dataDir);
    const bool headless = backend->IsHeadless();
    // The reminders of a player who leaves: the plan file always, the
    // desktop's notifications while a window is there to come back to.
    DesktopNotifications notifications(dataDir, !headless);
    LocalNotifications::Scope notificationsScope(notifications);
    Input::SetScreenSize(backend->PixelWidth(), backend->PixelHeight());
    Camera::screenWidth = backend->PixelWidth();
    Camera::screenHeight = backend->PixelHeight();
    std::unique_ptr<AudioBackend> audio = AudioBackend::Create(headless);
    Audio::SetBackend(audio.get());

    ScriptedInput script;
    if (!o.inputFile.empty() && !script.LoadFile(o.inputFile)) {
        Log::Error("The input script {} has errors; stopping", Log::Quoted(o.inputFile));
        Audio::SetBackend(nullptr);
        audio->Shutdown();
        backend->Shutdown();
        Prefs::Close();
        return 2;
    }
    // `tap @Name` finds its widget on the interface as it stands at that moment.
    script.SetNameResolver(&UiLookup::ForTap);
    const bool scripted = !o.inputFile.empty() || headless || o.autoplay >= 0;
    InputSource* source = scripted ? static_cast<InputSource*>(&script) : backend->inputSource();
    // A browser only for a player at a window; tests and scripts log links.
    LinkOpener::SetOpensBrowser(!scripted);

    EngineConfig ec;
    ec.seed = o.seed ? o.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Engine& engine = Engine::Get();
    engine.Init(ec);

    bool running = true;
    std::vector<double> shots;
    if (!o.screenshotFile.empty()) shots = o.screenshotAt.empty() ? std::vector<double>{0.0} : o.screenshotAt;
    std::sort(shots.begin(), shots.end());
    size_t nextShot = 0;
    std::vector<double> reports = o.reportAt;
    std::sort(reports.begin(), reports.end());
    size_t nextReport = 0;
    const std::string reportBase = o.reportFile.empty() ? "report.json" : o.reportFile;
    int exitCode = 0;

    engine.onPollInput = [&] {
        backend->PollEvents();
        Input::SetScreenSize(backend->PixelWidth(), backend->PixelHeight());
        // Script times are on the clock of --run and --at: unscaled seconds.
        Input::BeginFrame(source, Time::unscaledTime);
        if (script.failed() && running) {
            running = false;  // the rest of the script was written for another screen
            exitCode = 2;
        }
        for (AppEvent e : Input::appEvents()) {
            engine.PostAppEvent(e);
            if (e == AppEvent::FocusLost || e == AppEvent::WillEnterBackground) {
                Prefs::SaveAll();
                Audio::Backend().PauseAll();
            }
            if (e == AppEvent::FocusGained || e == AppEvent::DidEnterForeground) Audio::Backend().ResumeAll();
            if (e == AppEvent::QuitRequested) running = false;
        }
        GameContent::BeforeUpdate();
    };
    engine.onRender = [&] {
        Camera* cam = Camera::main();
        if (cam) Audio::SetListenerPosition(cam->transform().position());
        backend->BeginFrame(cam ? cam->backgroundColor : Color::Black());
        WorldRenderer::Draw(*backend);
        if (o.physicsDebug) WorldRenderer::DrawPhysicsDebug(*backend);
        GameContent::DrawInterface(*backend);
        while (nextShot < shots.size() && Time::unscaledTime + 1e-6 >= shots[nextShot]) {
            const std::string file = shots.size() == 1 ? o.screenshotFile : FileAt(o.screenshotFile, shots[nextShot]);
            ++nextShot;
            // The back end logs the file it wrote.
            if (!backend->SaveScreenshot(file) && !headless) exitCode = 3;
        }
        // The report of a moment describes the frame just drawn.
        while (nextReport < reports.size() && Time::unscaledTime + 1e-6 >= reports[nextReport]) {
            const std::string file = FileAt(reportBase, reports[nextReport], ".json");
            ++nextReport;
            if (WriteReport(file)) Log::Info("Report written to {}", file);
        }
        backend->EndFrame();
    };
    engine.onEndOfFrame = [&] { Prefs::Autosave(SecondsSince(start)); };

    // A fight that cannot be staged or a scene that does not exist stops the
    // run before its first frame.
    auto stopEarly = [&] {
        engine.Shutdown();
        Audio::SetBackend(nullptr);
        audio->Shutdown();
        backend->Shutdown();
        Prefs::Close();
        return 2;
    };
    GameContent::RegisterScenes();
    // A normal start makes the long-lived managers in the loading scene; a
    // run that starts elsewhere or stages a fight needs them before its
    // first frame.
    auto makeManagers = [&language] {
        GameContent::CreateLongLivedManagers();
        if (language) LanguageSetting::SetLanguageToUse(*language);
        // Labels built before the table was loaded show their texts now.
        UiLabel::RefreshTranslations();
    };
    TutorialManager::CreateManagers = makeManagers;
    const bool normalStart =
        o.scene.empty() && o.playerEgg.empty() && o.opponentEgg.empty() && o.ask.empty() && o.mode != "multi";
    if (!normalStart) makeManagers();
    if (!StageFight(o)) {
        return stopEarly();
    }
    if (!o.ask.empty() && !QuestionDemo::Stage(o.ask)) {
        Log::Error("--ask {}: not a kind of question; stopping", Log::Quoted(o.ask));
        return stopEarly();
    }
    if (!o.store.empty() && !StoreDemo::Stage(o.store)) {
        Log::Error("--store {}: not a page of the store; stopping", Log::Quoted(o.store));
        return stopEarly();
    }
    if (o.autoplay >= 0) {
        // The automatic player cannot follow the guided fight's steps.
        TutorialManager::TutorialOffered = false;
        GameObject* holder = GameObject::Create("AutoPlayer");
        GameObject::DontDestroyOnLoad(holder);
        AutoPlayer* player = holder->AddComponent<AutoPlayer>();
        player->input = &script;
        player->skill = AutoPlayer::Skill::ForLevel(o.autoplay);
        player->seed = ec.seed;
        // In a two-player match it plays player one, in player one's half.
        if (o.mode == "multi") player->twoPlayerSide = 0;
        // Once a match is paid, on to the next one — unless an input script
        // is there to decide what follows a match. A store that opened for
        // want of energy is closed first.
        if (o.inputFile.empty() && o.mode == "multi") {
            player->afterMatchButtons = {TwoPlayerEndScreen::REMATCH_BUTTON};
        } else if (o.inputFile.empty()) {
            player->afterMatchButtons = {"NextFightButton", "StoreCloseButton", "MainMenuButton"};
            AutoplayMenuHop::Start();
        }
    }
    std::string scene = o.scene.empty() ? GameContent::StartScene() : o.scene;
    if (!SceneManager::LoadScene(scene)) {
        Log::Error("Unknown scene \"{}\"; stopping", scene);
        return stopEarly();
    }

    const double frame = 1.0 / std::max(1, o.fps);
    auto last = Clock::now();
    bool screenKeptOn = false;
    bool firstFrame = true;
    while (running) {
        double dt;
        if (headless) {
            dt = frame;
        } else if (firstFrame) {
            // Nothing was shown yet, so there is no pace to keep: the first
            // frame is drawn at once, as one frame's time.
            dt = Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : frame;
            last = Clock::now();
        } else {
            // The game may ask for its own frame rate and a screen that stays lit.
            const double cap = Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : frame;
            if (Application::keepScreenOn != screenKeptOn) {
                screenKeptOn = Application::keepScreenOn;
                backend->SetKeepScreenOn(screenKeptOn);
            }
            auto now = Clock::now();
            dt = std::chrono::duration<double>(now - last).count();
            if (dt < cap) {  // keep to the frame cap even where vsync does not wait
                std::this_thread::sleep_for(std::chrono::duration<double>(cap - dt));
                now = Clock::now();
                dt = std::chrono::duration<double>(now - last).count();
            }
            last = now;
        }
        engine.Frame(static_cast<float>(dt));
        firstFrame = false;
        if (o.runSeconds >= 0 && Time::unscaledTime + 1e-6 >= o.runSeconds) running = false;
        if (StopSignal::Requested()) running = false;
        if (Application::quitRequested) running = false;
    }
    if (const int signal = StopSignal::Requested()) {
        Log::Info("Stopping on signal {}: saving and shutting down", signal);
        exitCode = StopSignal::ExitStatusFor(signal);
    }

    engine.PostAppEvent(AppEvent::QuitRequested);
    TutorialManager::CreateManagers = nullptr;
    TutorialManager::TutorialOffered = true;
    Application::quitRequested = false;
    if (!o.reportFile.empty()) WriteReport(o.reportFile);
    engine.Shutdown();
    Audio::SetBackend(nullptr);
    audio->Shutdown();
    Prefs::Close();
    backend->Shutdown();
    Log::Info("Ran {:.2f} s of game time in {:.3f} s", Time::time, SecondsSince(start));
    Log::Flush();
    return exitCode;
}

}  // namespace kav
