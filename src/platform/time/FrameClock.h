#pragma once
// Where a frame's real time comes from. The real clock measures it and sleeps to keep the frame cap;
// the virtual clock (headless runs and tests) says every frame took exactly `frameSeconds` and never
// sleeps, so runs repeat exactly and go as fast as the machine allows.

#include <chrono>

namespace platform {

class FrameClock {
public:
    static FrameClock Real() { return FrameClock(false, 0); }
    static FrameClock Virtual(double frameSeconds = 1.0 / 30.0) { return FrameClock(true, frameSeconds); }

    bool IsVirtual() const { return virtual_; }
    /// Real seconds since the previous call (the first call: one frame's worth). The real clock first
    /// sleeps until 1/targetFrameRate has passed when a cap is set (targetFrameRate > 0).
    double NextFrame(int targetFrameRate);
    /// Sleeps the real clock (the loop idles while the window is minimised); the virtual clock returns.
    void Idle(double seconds);

private:
    using Clock = std::chrono::steady_clock;
    FrameClock(bool isVirtual, double frameSeconds) : virtual_(isVirtual), frameSeconds_(frameSeconds) {}

    bool virtual_;
    double frameSeconds_;
    bool started_ = false;
    Clock::time_point last_{};
};

}  // namespace platform
