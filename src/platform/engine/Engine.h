#pragma once
// Engine: the frame loop and the schedulers behind behaviours (dispatch,
// invokes, routines, destruction, scene switches). One per process.
//
// A host (the game's main, the headless runner, a test harness) does:
//     Engine::Get().Init(config);
//     while (running) Engine::Get().Frame(realSecondsSinceLastFrame);
//     Engine::Get().Shutdown();

#include <cstdint>
#include <functional>
#include <string>

#include "platform/input/AppEvent.h"

namespace kav {

class Scene;
class Behaviour;


struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    uint64_t seed = 1;
};

class Engine {
public:
    static Engine& Get();

    void Init(const EngineConfig& config);
    /// Destroys every scene (OnDisable/OnDestroy run) and clears all schedulers.
    void Shutdown();
    bool initialized() const { return initialized_; }

    /// Runs one frame that lasted `realDeltaSeconds` of real time: input,
    /// the replies of the process-wide HttpClient, Start, Update, physics
    /// steps, invokes, routines, tweens, LateUpdate, render, destruction.
    void Frame(float realDeltaSeconds);

    /// Delivers an application event to every behaviour that asks for it.
    void PostAppEvent(AppEvent e);

    // Hooks the host sets (all optional).
    std::function<void()> onPollInput;                 ///< start of the frame
    std::function<void(Scene&, float)> onPhysicsStep;  ///< one physics step of a scene
    std::function<void()> onRender;                    ///< after LateUpdate
    std::function<void()> onEndOfFrame;                ///< after destruction and scene switch
    std::function<void(AppEvent)> onAppEvent;          ///< before behaviours hear of it

    // Counters for tests and benchmarks.
    size_t behaviourCount() const;
    size_t pendingRoutineCount() const;
    size_t pendingInvokeCount() const;

private:
    Engine() = default;
    bool initialized_ = false;
    double physicsAccumulator_ = 0;
};

}  // namespace kav
