/*
 * Plays a fixed script against a fake game service so that each state of the board screen can be
 * looked at. The registered scene builds the camera, UI root and backdrop, then adds a behaviour
 * whose Start fills the service, makes it current and opens the screen. Timed calls then switch
 * boards and release the held replies. One service object is shared by all these steps.
 */
#include "app/LeaderboardGalleryScene.h"

#include <array>
#include <memory>
#include <string>

#include "menus/LeaderboardScreen.h"
#include "menus/MenuBackdrop.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/sdk/FakeGameService.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "services/GameCenterManager.h"

namespace kav {

namespace {

constexpr std::array<const char*, 10> NAMES = {"Çağrı Öztürk", "Mia", "İlkay Şahin", "GoldenYolk", "Ayşe Güneş",
                                               "Kevin", "Ğökhan", "Yumurta_Kralı", "Lena.K", "Işıl Ünal"};

// Fifty players with falling values and a tie at each tenth place; the
// player is the 23rd.
GameService::BoardPage SamplePage(const std::string& playerId) {
    GameService::BoardPage page;
    std::int64_t value = 980;
    std::int32_t rank = 1;
    for (int i = 0; i < LeaderboardScreen::TOP_ROWS; ++i) {
        // The tenth row of each ten keeps the previous value and rank, and the next rank skips
        // ahead: i = 8 gives value 908 at rank 9, i = 9 repeats both, and i = 10 gives 901 at rank
        // 11.
        const bool tie = i % 10 == 9;
        if (!tie && i > 0) {
            value -= 7 + i % 5;
            rank = i + 1;
        }
        const bool mine = i == 22;
        // The ten names repeat over the rows, so from i = 10 on the index is appended to tell them
        // apart, as in "Mia 11".
        page.entries.push_back({rank, mine ? playerId : "p" + std::to_string(i),
                                mine ? "Tester" : std::string(NAMES[static_cast<std::size_t>(i) % NAMES.size()]) +
                                                      (i >= 10 ? " " + std::to_string(i) : ""),
                                value});
        if (mine) page.me = GameService::PlayerRank{rank, value, 214};
    }
    page.total = 214;
    return page;
}

FakeGameService& GalleryService() {
    static FakeGameService service;
    return service;
}

class LeaderboardGallery : public Behaviour {
protected:
    void Start() override {
        FakeGameService& service = GalleryService();
        // Replies wait for AnswerAll. The sign-in is answered at once here, while the request made
        // by Open stays pending until the "Answer" call.
        service.deferred = true;
        service.pages[GameCenterManager::MostWinLeaderboard] = SamplePage(service.user.id);
        service.Authenticate(nullptr);
        service.AnswerAll();
        GameService::SetCurrent(&service);
        screen_ = LeaderboardScreen::AddToScene();
        screen_->Open(GameCenterManager::MostWinLeaderboard);
        Invoke("Answer", 6.5f, [] { GalleryService().AnswerAll(); });
        Invoke("Endless", 10, [this] {
            screen_->ShowBoard(GameCenterManager::EndlessLeaderboard);
            GalleryService().AnswerAll();
        });
        Invoke("Offline", 12, [this] {
            GalleryService().offline = true;
            screen_->ShowBoard(GameCenterManager::LevelLeaderboard);
            GalleryService().AnswerAll();
        });
    }
    void OnDestroy() override {
        // Withdraws the service only while it is still the current one, so a service installed by
        // someone else in the meantime stays in place.
        if (&GameService::Current() == &GalleryService()) GameService::SetCurrent(nullptr);
    }

private:
    LeaderboardScreen* screen_ = nullptr;
};

}  // namespace

void RegisterLeaderboardGalleryScene() {
    SceneManager::Register("LeaderboardGallery", 131, [](Scene&) {
        GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = Color::Bytes(40, 60, 110);
        GameObject* root = GameObject::Create("LeaderboardGalleryRoot");
        root->AddComponent<UiRoot>();
        GameObject* panel = UiBuild::Child(root, "LeaderboardGalleryPanel");
        panel->AddComponent<UiPanel>()->depth = 1;
        MenuBackdrop::Build(panel);
        root->AddComponent<LeaderboardGallery>();
    });
}

}  // namespace kav
