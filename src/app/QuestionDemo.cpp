/*
 * Puts one chosen question on screen through the game's own question dialog. Stage checks the kind
 * and, for most kinds, leaves an Asker object behind that waits for the dialog to start, asks once
 * and destroys itself. The "ok" kind needs no such object, since it just sets a flag on
 * YesNoHandle.
 */
#include "app/QuestionDemo.h"

#include <algorithm>

#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/RaceTypes.h"
#include "menus/YesNoHandle.h"
#include "platform/base/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"

namespace kav::QuestionDemo {

namespace {

void LogAnswer(bool yes) { Log::Info("--ask: the player answered {}", yes ? "yes" : "no"); }

class Asker : public Behaviour {
public:
    std::string kind;

protected:
    void Update() override {
        YesNoHandle* dialog = Singleton<YesNoHandle>::TryInstance();
        // The dialog may not exist yet or may not have started; the Asker then tries again at the
        // next update.
        if (!dialog || !dialog->started()) return;
        Ask(*dialog);
        // Runs whether or not Ask found what it needed. With fewer than two chicken eggs, for
        // example, no question appears and there is no second try.
        GameObject::Destroy(gameObject());
    }

private:
    void Ask(YesNoHandle& dialog) {
        EggRaceData* chicken = EggTypeManager::GetRaceFromType(RaceTypes::Chicken);
        EggRaceData* duck = EggTypeManager::GetRaceFromType(RaceTypes::Duck);
        if (kind == "egg" || kind == "price") {
            if (!chicken || chicken->GuyList.size() < 2) return;
            EggGuyData& egg = chicken->GuyList[1];
            dialog.AskBuyCardQuestion(&egg, &LogAnswer);
            // The price is set after the question has been put up, here and for "energy"; keep
            // that order.
            if (kind == "price") dialog.SetPrice(egg.Price, false);
        } else if (kind == "race") {
            if (duck) dialog.AskBuyRaceQuestion(duck, &LogAnswer);
        } else if (kind == "energy") {
            dialog.AskQuestion(Localization::Get(YesNoHandle::EXIT_MATCH_KEY), &LogAnswer);
            dialog.SetPrice(5, true);
        } else if (kind == "exit") {
            dialog.AskExitGameQuestion(&LogAnswer);
        }
    }
};

}  // namespace

const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kinds{"egg", "race", "price", "energy", "exit", "ok"};
    return kinds;
}

bool Stage(const std::string& kind) {
    const auto& kinds = Kinds();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return false;
    // The notice is the dialog's own, shown when it starts.
    if (kind == "ok") {
        YesNoHandle::ShowDisconnectText = true;
        return true;
    }
    GameObject* holder = GameObject::Create("QuestionDemo");
    // Lets the Asker survive a scene change while it is still waiting for a dialog.
    GameObject::DontDestroyOnLoad(holder);
    holder->AddComponent<Asker>()->kind = kind;
    return true;
}

}  // namespace kav::QuestionDemo
