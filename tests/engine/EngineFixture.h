#pragma once
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

// A fresh engine per test, driven by hand with a fixed frame time.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        kav::Engine::Get().Init({});
        kav::Log::StartCapture();
    }
    void TearDown() override {
        kav::Engine::Get().Shutdown();
        kav::Pool::ClearForTests();
        kav::Resources::ClearAllForTests();
        kav::SceneManager::ClearRegistryForTests();
        kav::Log::StopCapture();
    }
    void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) kav::Engine::Get().Frame(dt);
    }
    /// Runs frames of `dt` until `seconds` of real time have passed.
    void RunFor(float seconds, float dt = 0.02f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        Frames(n, dt);
    }
};
