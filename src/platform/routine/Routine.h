#pragma once
// Timed routines: C++20 coroutines owned by a component and resumed by the scene's frame function.
//
//   Routine Loading() {
//       co_await Wait::RealSeconds(2.2);
//       co_await StartRoutine(Fill());   // waits until Fill has finished
//   }
//   StartRoutine(Loading());
//
// A routine runs at once up to its first wait. A wait for a frame, game seconds or real seconds always
// lasts at least until a later frame; game seconds are scaled (they freeze at time scale 0), real
// seconds are not. A fixed-step wait resumes on the next fixed step. Routines stop when their
// component's object is deactivated or destroyed, or on request; a stopped routine's frame is destroyed
// (its locals' destructors run) and it never resumes. Main thread only.

#include <coroutine>
#include <memory>

namespace platform {

class Component;
class RoutineScheduler;

enum class WaitKind { None, Frame, FixedStep, GameSeconds, RealSeconds, Routine };

/// Book-keeping of one started routine, shared between the scheduler and handles.
struct RoutineState {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;         ///< wake time for seconds waits
    long suspendedFrame = 0;  ///< frame (or fixed step, for fixed waits) in which it suspended
    std::shared_ptr<RoutineState> awaited;
    bool running = false;
    bool done = false;
    bool stopped = false;
};

/// Refers to a started routine; empty when the start was refused. Awaiting a handle waits until that
/// routine has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}

    bool IsRunning() const { return state_ && !state_->done; }
    bool IsEmpty() const { return !state_; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return !IsRunning(); }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> h) const noexcept {
        h.promise().Suspend(WaitKind::Routine, 0, state_);
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

/// The return type of a routine function. Created suspended; the scheduler takes it over when started.
class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        void Suspend(WaitKind kind, double seconds, std::shared_ptr<RoutineState> awaited = nullptr);
    };

    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();  // never started
    }

    /// Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

/// What a routine can wait for.
struct Wait {
    struct Awaiter {
        WaitKind kind;
        double seconds;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
            h.promise().Suspend(kind, seconds);
        }
        void await_resume() const noexcept {}
    };
    static Awaiter NextFrame() { return {WaitKind::Frame, 0}; }
    static Awaiter FixedStep() { return {WaitKind::FixedStep, 0}; }
    static Awaiter Seconds(double s) { return {WaitKind::GameSeconds, s}; }
    static Awaiter RealSeconds(double s) { return {WaitKind::RealSeconds, s}; }
};

}  // namespace platform
