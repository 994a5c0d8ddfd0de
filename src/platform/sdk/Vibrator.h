#pragma once
// The device's vibration service, reached as a scene system (the app adds it). It records every request
// so the game's vibrations can be checked anywhere, and hands each one to the device's motor: the
// platform's vibration call, given when the system is made. A desktop has no motor and gives none, so
// there the request is only recorded. Main thread only.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/scene/System.h"

namespace platform {

class Vibrator : public System {
public:
    /// Makes the device vibrate for the given milliseconds (a phone build passes the platform's call).
    using Motor = std::function<void(std::int64_t milliseconds)>;

    explicit Vibrator(Motor motor = {}) : motor_(std::move(motor)) {}

    /// Asks the device to vibrate for `milliseconds`. [Limit: > 0; other values are recorded but do
    /// not reach the motor]
    void Vibrate(std::int64_t milliseconds);

    /// Requests made since the system was added.
    int requestCount() const { return requestCount_; }
    /// Duration of the latest request in milliseconds; 0 before the first.
    std::int64_t lastDuration() const { return lastDuration_; }

private:
    Motor motor_;
    int requestCount_ = 0;
    std::int64_t lastDuration_ = 0;
};

}  // namespace platform
