#pragma once
// PurchaseQuestions: how the catalogue's buying flows ask the player to
// confirm a purchase. The question dialog of the scene up now installs
// itself when it wakes and removes itself when it goes; with none installed,
// Current() is null and the buying flows answer false (logged).
//
// Main thread only.

#include <functional>

namespace kav {

struct EggGuyData;
struct EggRaceData;

class PurchaseQuestions {
public:
    using Answer = std::function<void(bool)>;

    virtual ~PurchaseQuestions() = default;

    /// Asks whether to buy `egg`; `callback` receives the answer (Yes: true).
    virtual void AskBuyCardQuestion(EggGuyData* egg, Answer callback) = 0;
    /// Asks whether to buy `race`; `callback` receives the answer.
    virtual void AskBuyRaceQuestion(EggRaceData* race, Answer callback) = 0;

    /// The installed asker, or null.
    static PurchaseQuestions* Current();
    static void Install(PurchaseQuestions* asker);
    /// Removes `asker` if it is still the one installed.
    static void Uninstall(PurchaseQuestions* asker);
};

}  // namespace kav
