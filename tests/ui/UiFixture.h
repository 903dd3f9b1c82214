/*
 * Runs the interface inside a test engine with no real window or fingers. Each engine frame first
 * polls the scripted input and lets the interface claim touches, then draws the widgets into the
 * headless backend, whose records the tests read. Tests build objects under a shared root, queue
 * touches at canvas points and step frames to make them happen. The interface, input and texture
 * lookup keep static state, so setup and teardown reset it around each test.
 */
#pragma once
// A fresh engine with a headless 1280 x 720 screen, scripted fingers and the
// interface hooked into the frame as the game host does it.

#include <gtest/gtest.h>

#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/TextureLookup.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSystem.h"

class UiTest : public EngineTest {
protected:
    static constexpr int WIDTH = 1280, HEIGHT = 720;

    void SetUp() override {
        EngineTest::SetUp();
        kav::BackendConfig config;
        config.width = WIDTH;
        config.height = HEIGHT;
        backend.Init(config);
        kav::Input::Reset();
        kav::Input::SetScreenSize(WIDTH, HEIGHT);
        kav::UiCanvas::SetScreenSize(WIDTH, HEIGHT);
        auto& engine = kav::Engine::Get();
        // Input must be read before the interface handles it, otherwise widgets would act on the
        // previous frame's touches.
        engine.onPollInput = [this] {
            kav::Input::BeginFrame(&input, kav::Time::time);
            kav::UiSystem::ProcessInput();
        };
        engine.onRender = [this] {
            backend.BeginFrame(kav::Color::Black());
            kav::UiSystem::Draw(backend);
            backend.EndFrame();
        };
        root = kav::GameObject::Create("UI Root");
        root->AddComponent<kav::UiRoot>();
    }
    void TearDown() override {
        auto& engine = kav::Engine::Get();
        // The hooks capture this fixture, so they are removed before anything else is torn down.
        engine.onPollInput = nullptr;
        engine.onRender = nullptr;
        EngineTest::TearDown();
        kav::UiSystem::ResetForTests();
        kav::TextureLookup::ResetForTests();
        kav::Input::Reset();
        backend.Shutdown();
    }

    /// An object under `parent` (the root by default) at a canvas position.
    kav::GameObject* Make(const std::string& name, kav::Vector2 at = {}, kav::GameObject* parent = nullptr) {
        // The position is local to the parent, so it equals a canvas position only while the
        // parent sits unscaled at the origin.
        kav::GameObject* o = kav::GameObject::Create(name, &(parent ? parent : root)->transform);
        o->transform.SetLocalPosition({at.x, at.y, 0});
        return o;
    }

    /// Screen fractions (as scripts give them) of a canvas point.
    static kav::Vector2 Fraction(kav::Vector2 canvas) {
        // Divides by the fixture's fixed size, so it holds only while the canvas is 1280 x 720.
        // Canvas (0, 0) is pixel (640, 360) and gives (0.5, 0.5).
        kav::Vector2 px = kav::UiCanvas::ToScreen(canvas);
        return {px.x / WIDTH, px.y / HEIGHT};
    }
    // Only queues the touch: the finger goes down in the next frame and up in the one after, so a
    // click needs two frames.
    void Tap(kav::Vector2 canvas) {
        kav::Vector2 f = Fraction(canvas);
        input.Tap(f.x, f.y);
    }
    void Down(kav::Vector2 canvas, int finger = 1) {
        kav::Vector2 f = Fraction(canvas);
        input.Down(f.x, f.y, finger);
    }
    void MoveTo(kav::Vector2 canvas, int finger = 1) {
        kav::Vector2 f = Fraction(canvas);
        input.Move(f.x, f.y, finger);
    }

    kav::HeadlessBackend backend;
    kav::ScriptedInput input;
    kav::GameObject* root = nullptr;
};
