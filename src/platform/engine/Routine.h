#pragma once
// Routines: C++20 coroutines run by the engine, owned by a behaviour and
// stopped with it (or when its object is deactivated).
//
//     Routine Rise() {
//         co_await Wait(3.5f);             // game seconds (follows timeScale)
//         co_await WaitRealtime(0.2f);     // real seconds
//         co_await NextFrame();
//         co_await WaitUntil([this] { return ready; });
//         co_await Blink();                // runs another routine to its end
//     }
//     StartCoroutine(Rise());
//
// A routine runs at once up to its first wait; every wait resumes no earlier
// than the next frame, in the frame's routine phase.

#include <coroutine>
#include <functional>
#include <utility>

namespace kav {

class Routine {
public:
    enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double resumeAt = 0;
        unsigned suspendFrame = 0;
        std::function<bool()> until;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    /// Whether the innermost wait of this routine is over (engine use).
    static bool IsReady(Handle h);
    /// Resumes `h` (and its children) as far as it can go; true when finished.
    static bool Step(Handle h);

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitAwaiter {
    Routine::WaitKind kind;
    double seconds;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Suspends for `seconds` of game time.
inline WaitAwaiter Wait(float seconds) { return {Routine::WaitKind::GameSeconds, seconds, {}}; }
/// Suspends for `seconds` of real time, whatever the time scale.
inline WaitAwaiter WaitRealtime(float seconds) { return {Routine::WaitKind::RealSeconds, seconds, {}}; }
/// Suspends until the next frame.
inline WaitAwaiter NextFrame() { return {Routine::WaitKind::NextFrame, 0, {}}; }
/// Suspends until `predicate` is true (checked once a frame).
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Routine::WaitKind::Until, 0, std::move(predicate)};
}

}  // namespace kav
