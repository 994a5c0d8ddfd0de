#include "platform/time/FrameClock.h"

#include <thread>

namespace platform {

double FrameClock::NextFrame(int targetFrameRate) {
    if (virtual_) return frameSeconds_;
    if (!started_) {
        started_ = true;
        last_ = Clock::now();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    if (targetFrameRate > 0) {
        auto due = last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        std::this_thread::sleep_until(due);
    }
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

void FrameClock::Idle(double seconds) {
    if (virtual_) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
