/*
 * Runs the game's own opponent pool outside the game and prints what it ends up with. The stores
 * and online services are set up first, then the managers, and frames are run until the pool is
 * quiet or the wait ends. The profiles are then turned into JSON, which is the source of the text
 * form as well. Teardown goes in the reverse order, so the managers are gone before the services
 * and stores they use.
 */
#include "app/OpponentsTool.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <iomanip>
#include <thread>

#include "app/OnlineServices.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "opponents/OpponentManager.h"
#include "platform/base/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/HttpClient.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/DataFolder.h"

namespace kav {

namespace {

using Doc = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

constexpr double FRAME_SECONDS = 1.0 / 60;

// Set by success and failure alike: the wait needs to know that sign-in is over, not how it went.
// It lives at file scope because the handler is a plain function without context.
bool signInAnswered = false;
void SignInAnswered() { signInAnswered = true; }

Doc ProfileJson(const OpponentHolder& p) {
    Doc j;
    j["name"] = p.FullName;
    j["level"] = p.Level;
    // Rounds to four decimals, so 0.123456 becomes 1234.56, then 1235, and is shown as 0.1235.
    j["difficulty"] = std::round(p.Difficulty * 10000) / 10000;
    j["userId"] = p.FacebookID;
    const EggGuyData* egg = p.OpponentEggGuy;
    // A profile may lack an egg, or its egg a race; both cases give null. A race that is not null
    // therefore implies an egg index, which PrintProfile relies on.
    j["race"] = egg && egg->Race ? Doc(std::string(RaceTypeName(egg->Race->RaceType))) : Doc(nullptr);
    j["egg"] = egg ? Doc(egg->indexInRace) : Doc(nullptr);
    j["local"] = p.isLocalPlaceholder;
    j["picture"] = p.ProfilePic;
    return j;
}

// Pads `text` to `width` characters (not bytes: names are UTF-8).
std::string Padded(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "Çağrı" takes 8 bytes
    // but counts as 5, so a width of 26 adds 21 spaces.
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    // The comparison guards the unsigned subtraction, which would wrap to a huge count for a text
    // longer than the width.
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

void PrintProfile(std::ostream& out, const Doc& p) {
    out << Padded(p["name"].get<std::string>(), 26) << " level " << std::left << std::setw(4) << p["level"].get<int>()
        << " difficulty " << std::fixed << std::setprecision(2) << p["difficulty"].get<double>() << "  "
        << (p["race"].is_null() ? std::string("-") : p["race"].get<std::string>() + ":" + std::to_string(p["egg"].get<int>()))
        << (p["local"].get<bool>() ? "  (placeholder)" : "")
        << (p["userId"].get<std::string>().empty() ? "" : "  id " + p["userId"].get<std::string>()) << '\n';
}

}  // namespace

int RunOpponentsTool(const OpponentsToolOptions& options, std::ostream& out, std::ostream& err) {
    StopSignal::IgnoreFileSizeLimit();
    const std::string dir = options.dataDir.empty() ? DataFolder::Default() : options.dataDir;
    // The checks stop at the first failure, so the stores are opened only in a folder that could
    // be made ready. A failure is reported but does not end the run.
    if (dir.empty() || !DataFolder::Ensure(dir) || !Prefs::Open(dir))
        err << "saved state: " << dir << " cannot be used; the pool is built from memory\n";
    // Has to follow the opening of the stores, since the saved address is read from them when no
    // option is given.
    const std::string address = OnlineServices::ChooseAddress(options.backend);
    std::unique_ptr<OnlineServices> online = OnlineServices::Start(address);

    Engine& engine = Engine::Get();
    const bool ownEngine = !engine.initialized();
    if (ownEngine) engine.Init({});
    GameObject* holder = GameObject::Create("OpponentsTool");
    holder->AddComponent<EggTypeManager>();
    // Cleared for each run, as the flag would otherwise keep its value from an earlier run in the
    // same process.
    signInAnswered = false;
    // Subscribing before the user manager is added means that even an answer given during its
    // creation is noticed.
    UserManager::BackendSignedIn.Subscribe(&SignInAnswered);
    UserManager::BackendSignInFailed.Subscribe(&SignInAnswered);
    holder->AddComponent<UserManager>();
    auto* pool = holder->AddComponent<OpponentManager>();
    for (const std::string& problem : pool->contentProblems) err << problem << '\n';

    // Frames at the game's pace, so the pool's delays take the time they take in the game.
    const auto deadline = Clock::now() + std::chrono::duration<double>(options.settleSeconds);
    int quietFrames = 0;
    // Ends on the deadline, on a stop request or after three quiet frames in a row. With a wait of
    // 0 s no frame is run and the pool counts as not settled.
    while (Clock::now() < deadline && quietFrames < 3 && !StopSignal::Requested()) {
        engine.Frame(static_cast<float>(FRAME_SECONDS));
        const bool quiet = signInAnswered && pool->Settled() && HttpClient::Shared().inFlight() == 0;
        // A busy frame starts the count again: quiet, quiet, busy, quiet gives 1, 2, 0, 1. A short
        // gap between two requests is thus less likely to pass for the end.
        quietFrames = quiet ? quietFrames + 1 : 0;
        std::this_thread::sleep_for(std::chrono::duration<double>(FRAME_SECONDS));
    }
    const bool settled = quietFrames >= 3;
    UserManager::BackendSignedIn.Unsubscribe(&SignInAnswered);
    UserManager::BackendSignInFailed.Unsubscribe(&SignInAnswered);

    Doc all;
    all["backend"] = address.empty() ? Doc(nullptr) : Doc(address);
    all["settled"] = settled;
    all["current"] = pool->CurrentOpponent() ? ProfileJson(*pool->CurrentOpponent()) : Doc(nullptr);
    all["queue"] = Doc::array();
    // Empty places in the queue are skipped, so the printed size counts actual profiles.
    for (const auto& p : pool->OpponentList)
        if (p) all["queue"].push_back(ProfileJson(*p));

    if (options.json) {
        out << all.dump(2, ' ', false, Doc::error_handler_t::replace) << '\n';
    } else {
        out << "backend: " << (address.empty() ? std::string("none (offline)") : address)
            << (settled ? "" : "  (not settled after the wait)") << '\n';
        out << "current: ";
        if (all["current"].is_null()) out << "none\n";
        else PrintProfile(out, all["current"]);
        out << "queue (" << all["queue"].size() << "):\n";
        for (const Doc& p : all["queue"]) {
            out << "  ";
            PrintProfile(out, p);
        }
    }
    if (!settled) err << "the pool did not settle within " << options.settleSeconds << " s\n";
    const int code = settled && pool->contentProblems.empty() ? 0 : 1;

    GameObject::Destroy(holder);
    if (ownEngine) engine.Shutdown();
    else engine.Frame(0);
    // The services are released only after the managers are destroyed and the engine has been shut
    // down or run once more, so they remain installed during that work.
    online.reset();
    Prefs::Close();
    return code;
}

}  // namespace kav
