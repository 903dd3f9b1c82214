#pragma once
// What the fight tests share: a fresh engine per test (EngineTest) with the
// fight's process-wide values put back, and a recorder of the hub's bar and
// combo events.

#include <vector>

#include "core/GameEventManager.h"
#include "engine/EngineFixture.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/TutorialManager.h"
#include "platform/engine/Time.h"
#include "powers/EggSuperPowerController.h"

class FightTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kav::GameEventManager::ResetForTests();
        kav::GameManager::GameInProgress = false;
        kav::TutorialManager::TutorialInAction = false;
        kav::EggSuperPowerController::PowerActive = false;
        kav::MatchManager::MaxCombo = 0;
    }
    void TearDown() override {
        kav::Time::timeScale = 1;
        EngineTest::TearDown();
    }
};

/// Records what the hub tells the two sides' bars while it lives.
struct BarEvents {
    std::vector<float> fillUser, fillOpponent;
    int comboFinishedUser = 0, comboFinishedOpponent = 0;

    BarEvents() {
        using G = kav::GameEventManager;
        G::SuperBarFillUser.Subscribe(this, &BarEvents::OnFillUser);
        G::SuperBarFillOpponent.Subscribe(this, &BarEvents::OnFillOpponent);
        G::ComboTimeFinishedUser.Subscribe(this, &BarEvents::OnComboUser);
        G::ComboTimeFinishedOpponent.Subscribe(this, &BarEvents::OnComboOpponent);
    }
    ~BarEvents() {
        using G = kav::GameEventManager;
        G::SuperBarFillUser.Unsubscribe(this, &BarEvents::OnFillUser);
        G::SuperBarFillOpponent.Unsubscribe(this, &BarEvents::OnFillOpponent);
        G::ComboTimeFinishedUser.Unsubscribe(this, &BarEvents::OnComboUser);
        G::ComboTimeFinishedOpponent.Unsubscribe(this, &BarEvents::OnComboOpponent);
    }
    BarEvents(const BarEvents&) = delete;
    BarEvents& operator=(const BarEvents&) = delete;

    void OnFillUser(float p) { fillUser.push_back(p); }
    void OnFillOpponent(float p) { fillOpponent.push_back(p); }
    void OnComboUser() { ++comboFinishedUser; }
    void OnComboOpponent() { ++comboFinishedOpponent; }
};
