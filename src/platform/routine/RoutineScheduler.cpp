/*
 * Keeps started routines in one list and resumes those whose wait is over. A co_await records its
 * wait in the shared state through Suspend, the two passes test it with IsDue, and Resume runs the
 * coroutine until it suspends or ends. Finish destroys the frame and marks the state done; Sweep
 * drops done entries once no pass is walking the list.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"

namespace platform {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing gives access to the exception's type. Afterwards the coroutine stands at its
        // final suspend point, so Resume finishes it like one that ran to its end.
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Routine::promise_type::Suspend(WaitKind kind, double seconds, std::shared_ptr<RoutineState> awaited) {
    const Time& t = state->scheduler->time();
    state->wait = kind;
    state->awaited = std::move(awaited);
    state->suspendedFrame = kind == WaitKind::FixedStep ? t.fixedStepCount : t.frameCount;
    if (kind == WaitKind::GameSeconds) state->until = t.time + seconds;
    if (kind == WaitKind::RealSeconds) state->until = t.realtimeSinceStartup + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : routines_) Finish(*s);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto h = routine.Release();
    auto state = h.promise().state;
    state->handle = h;
    state->owner = owner;
    state->scheduler = this;
    // Filled in and listed before the first run: Suspend reads the scheduler from the state, and a
    // StopAll from inside the routine must find it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto& s = handle.state();
    if (!s || s->done || s->scheduler != this) return;
    s->stopped = true;
    // A frame must not be destroyed while its code is executing, so Resume finishes a running
    // routine once control comes back.
    if (!s->running) Finish(*s);
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (s->owner != owner || s->done) continue;
        s->stopped = true;
        if (!s->running) Finish(*s);
    }
}

void RoutineScheduler::ResumeFixedStep() {
    ++passDepth_;
    // Walk by index: routines started during the pass are appended and wait for a later step anyway.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (!s->done && s->wait == WaitKind::FixedStep && IsDue(*s, true)) Resume(s);
    }
    --passDepth_;
    Sweep();
}

void RoutineScheduler::ResumeFrame() {
    ++passDepth_;
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        if (!s->done && s->wait != WaitKind::FixedStep && IsDue(*s, false)) Resume(s);
    }
    // A routine waiting for another one goes on in the frame that one finished, wherever the two
    // stand in the list.
    for (bool progress = true; progress;) {
        // Repeats until a whole walk resumes nothing. If A waits for B and stands before it, B may
        // finish in one walk and A goes on in the next.
        progress = false;
        for (size_t i = 0; i < routines_.size(); ++i) {
            auto s = routines_[i];
            if (!s->done && s->wait == WaitKind::Routine && IsDue(*s, false)) {
                Resume(s);
                progress = true;
            }
        }
    }
    --passDepth_;
    Sweep();
}

size_t RoutineScheduler::RunningCount() const {
    return std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->done; });
}

bool RoutineScheduler::IsDue(const RoutineState& s, bool fixedPass) const {
    if (fixedPass) return time_.fixedStepCount > s.suspendedFrame;
    if (time_.frameCount <= s.suspendedFrame && s.wait != WaitKind::Routine) return false;
    switch (s.wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            // The margin absorbs rounding in the summed clock: a 2 s wait begun at 5 s has until
            // at 7, and 6.9999999999 already counts as due.
            return time_.time >= s.until - 1e-9;
        case WaitKind::RealSeconds:
            return time_.realtimeSinceStartup >= s.until - 1e-9;
        case WaitKind::Routine:
            return !s.awaited || s.awaited->done;
        default:
            return false;
    }
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    // Cleared before resuming, because the coroutine writes its next wait into these same fields
    // while it runs.
    s->wait = WaitKind::None;
    s->awaited.reset();
    s->running = true;
    s->handle.resume();
    s->running = false;
    if (s->handle.done() || s->stopped) Finish(*s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (s.handle) {
        s.handle.destroy();
        s.handle = nullptr;
    }
    s.done = true;
    s.awaited.reset();
}

void RoutineScheduler::Sweep() {
    if (passDepth_ > 0) return;
    std::erase_if(routines_, [](auto& s) { return s->done; });
}

}  // namespace platform
