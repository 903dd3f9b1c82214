#pragma once
// StartPathFixture: a harness for the start path — the loading scene, the
// tutorial and the menu they lead to. The managers hook only counts its
// calls (the harness has made the managers already), so a test can tell how
// often the loading scene made them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "menus/MainMenuHandler.h"
#include "menus/TutorialManager.h"
#include "platform/engine/Scene.h"

namespace kav::test {

class StartPathFixture : public ::testing::Test {
protected:
    void SetUp() override {
        managersMade = 0;
        MainMenuHandler::FirstTimeMenu = true;
        h = std::make_unique<FightHarness>();
        TutorialManager::CreateManagers = [this] { ++managersMade; };
    }
    void TearDown() override {
        TutorialManager::CreateManagers = nullptr;
        MainMenuHandler::FirstTimeMenu = true;
        h.reset();
    }
    static std::string SceneName() {
        const Scene* s = SceneManager::GetActiveScene();
        return s ? s->name() : "";
    }
    static bool Tappable(const char* name) { return UiLookup::Find(name).status == UiLookup::Status::Found; }
    bool RunUntilScene(const std::string& name, float seconds) {
        return h->RunUntil([name] { return SceneName() == name; }, seconds);
    }
    bool RunUntilTappable(const char* name, float seconds) {
        return h->RunUntil([name] { return Tappable(name); }, seconds);
    }

    int managersMade = 0;
    std::unique_ptr<FightHarness> h;
};

}  // namespace kav::test
