#pragma once
// BusyFight: the fight at its busiest, for the tick and drawing benchmarks.
// A real round in the farm arena played by the automatic player and the
// computer (the run of `kavrona sim`, nothing drawn unless the benchmark
// draws), with EXTRA_BODIES broken-shell pieces spread over the ring and
// thrown up every TICKS_PER_THROW ticks so that they keep colliding. The
// round clock is held and the eggs' health topped up, so that the same
// fight goes on for as long as it is measured.
//
// A tick is one frame that runs exactly one physics step: its real length is
// the physics step over the game speed.

#include "app/SimRunner.h"
#include "fight/EggController.h"
#include "fight/EggTemplates.h"
#include "fight/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kav::bench {

class BusyFight {
public:
    static constexpr int EXTRA_BODIES = 150;
    static constexpr int TICKS_PER_THROW = 100;

    explicit BusyFight(uint64_t seed) : runner_(SetupFor(seed)) {}

    /// Starts the run, waits for the round and throws the pieces in; false
    /// with `error` when the fight cannot be had.
    bool Start(std::string& error) {
        Log::Init("", true);
        if (!runner_.Start(error)) return false;
        SceneManager::LoadScene(SimRunner::Setup{}.arena);
        GameManager* gm = nullptr;
        for (int i = 0; i < 600; ++i) {
            runner_.Frame();
            gm = Singleton<GameManager>::TryInstance();
            if (gm && GameManager::GameInProgress) break;  // (the flag is reset when the arena's manager wakes)
        }
        if (!gm || !GameManager::GameInProgress || !gm->EggObjectUser.get() || !gm->EggObjectOpponent.get()) {
            error = "the round did not start";
            return false;
        }
        SpreadPieces(*gm);
        return true;
    }

    /// One tick of the fight.
    void Tick() {
        HoldTheRound();
        if (tick_ % TICKS_PER_THROW == 0) Throw();
        runner_.Frame(Time::fixedDeltaTime / std::max(0.01f, Time::timeScale));
        ++tick_;
    }

    bool RoundGoesOn() const { return GameManager::GameInProgress; }
    int pieces() const { return static_cast<int>(pieces_.size()); }

private:
    static SimRunner::Setup SetupFor(uint64_t seed) {
        SimRunner::Setup s;
        s.seed = seed;
        s.difficulty = 0.5f;
        return s;
    }

    void SpreadPieces(GameManager& gm) {
        const Vector3 a = gm.EggObjectUser->transform.position(), b = gm.EggObjectOpponent->transform.position();
        const float left = std::min(a.x, b.x) - 2, right = std::max(a.x, b.x) + 2, ground = std::min(a.y, b.y);
        auto shell = Resources::Load<Template>(EggTemplates::MODEL_BREAKING);
        for (int i = 0; static_cast<int>(pieces_.size()) < EXTRA_BODIES && shell; ++i) {
            GameObject* broken = shell->Instantiate();
            const float t = static_cast<float>(i % 10) / 9.f;
            broken->transform.SetPosition({left + (right - left) * t, ground + 3.f + 1.5f * static_cast<float>(i / 10), 0});
            for (Rigidbody* rb : broken->GetComponentsInChildren<Rigidbody>()) {
                if (static_cast<int>(pieces_.size()) < EXTRA_BODIES) pieces_.push_back(Ref<Rigidbody>(rb));
                else GameObject::Destroy(rb->gameObject());
            }
        }
    }

    void Throw() {
        for (size_t i = 0; i < pieces_.size(); ++i)
            if (Rigidbody* rb = pieces_[i].get()) rb->SetVelocity({static_cast<float>(i % 7) - 3.f, 9.f});
    }

    // The clock stays full and nobody breaks.
    static void HoldTheRound() {
        GameManager* gm = Singleton<GameManager>::TryInstance();
        if (!gm) return;
        gm->timeRemainig = GameManager::TIME_ROUND;
        for (EggController* egg : {gm->EggControllerUser.get(), gm->EggControllerOpponent.get()})
            if (egg && !egg->isBroken() && egg->Health() < egg->MaxHealth) egg->SetHealth(egg->MaxHealth);
    }

    SimRunner runner_;
    std::vector<Ref<Rigidbody>> pieces_;
    int tick_ = 0;
};

}  // namespace kav::bench
