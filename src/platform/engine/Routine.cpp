/*
 * Runs nested coroutines as a chain in which each waiting parent points to the child it waits for.
 * WaitAwaiter records on a routine what it waits for, IsReady tests the innermost one, and Step
 * resumes that one and climbs back to the parents as children finish.
 */
#include "platform/engine/Routine.h"

#include <exception>

#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace kav {

void Routine::promise_type::unhandled_exception() {
    // Rethrown only to learn its type. The exception goes no further, so the routine ends and a
    // parent waiting for it goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine stopped on an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception");
    }
}

bool Routine::await_suspend(Handle parent) {
    Handle child = Release();
    // The child runs at once up to its first wait, within the parent's own step.
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // nothing to wait for: the parent goes on at once
    }
    parent.promise().child = child;
    return true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.kind = kind;
    p.suspendFrame = Time::frameCount;
    switch (kind) {
        case Routine::WaitKind::GameSeconds: p.resumeAt = Time::time + seconds; break;
        case Routine::WaitKind::RealSeconds: p.resumeAt = Time::realtimeSinceStartup + seconds; break;
        case Routine::WaitKind::Until: p.until = std::move(until); break;
        default: break;
    }
}

bool Routine::IsReady(Handle h) {
    while (h.promise().child) h = h.promise().child;
    const auto& p = h.promise();
    // Even a wait of zero seconds lasts until a later frame.
    if (Time::frameCount <= p.suspendFrame) return false;
    switch (p.kind) {
        case WaitKind::GameSeconds: return Time::time + 1e-6 >= p.resumeAt;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartup + 1e-6 >= p.resumeAt;
        case WaitKind::Until: return !p.until || p.until();
        default: return true;
    }
}

bool Routine::Step(Handle h) {
    // Resume the innermost routine; when a child finishes, its parent goes on
    // in the same step, as if the child's last line returned to it.
    for (;;) {
        Handle inner = h, parent{};
        while (inner.promise().child) {
            parent = inner;
            inner = inner.promise().child;
        }
        // Cleared before resuming, since the routine may record a new wait as it runs.
        inner.promise().kind = WaitKind::None;
        inner.promise().until = nullptr;
        inner.resume();
        if (!inner.done()) return false;
        // The outermost routine is left for the caller to destroy; only finished children are
        // destroyed here.
        if (!parent) return true;
        inner.destroy();
        parent.promise().child = {};
    }
}

}  // namespace kav
