/*
 * Records each request before calling the motor, so the callback sees it counted.
 */
#include "platform/sdk/Vibrator.h"

namespace platform {

void Vibrator::Vibrate(std::int64_t milliseconds) {
    ++requestCount_;
    lastDuration_ = milliseconds;
    if (motor_ && milliseconds > 0) motor_(milliseconds);
}

}  // namespace platform
