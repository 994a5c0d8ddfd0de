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
#ifndef __EMSCRIPTEN__  // in a browser the animation frames pace the loop; a sleep there would spin
    if (targetFrameRate > 0) {
        auto due = last_ + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(1.0 / targetFrameRate));
        std::this_thread::sleep_until(due);
    }
#endif
    auto now = Clock::now();
    double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

void FrameClock::Idle(double seconds) {
    if (virtual_) return;
#ifdef __EMSCRIPTEN__
    (void)seconds;  // the browser stops animation frames for a hidden page by itself
    return;
#endif
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
