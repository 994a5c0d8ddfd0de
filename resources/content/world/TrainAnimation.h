#pragma once
// The train's animator. "IdleTrain": parked out of sight. "TrainArrived": rolls in from the left and
// slows to a stop, calling SoundTrainArrived as it starts, then opens the doors and calls UpperAppear.
// "TrainDepart" and "LastTrainDepart": close the doors calling UpperDis, then pull out to the right;
// both hold later requests until they end, so the whole departure is seen before the next arrival.
// Both clips are brisk: from the last person seated (the win check comes half a second later) to the
// next train open for play takes under three seconds. The arrival calls AnnounceRushHour as it starts
// and the departures Celebrate, for the train's cheer (TrainCheer).

#include <memory>

namespace platform {
class AnimatorController;
}

namespace content {

class TrainAnimation {
public:
    static constexpr float kRollInSeconds = 1.0f;
    static constexpr float kDoorsSeconds = 0.25f;
    static constexpr float kDoorsPause = 0.05f;  ///< between the carriage stopping or starting and the doors
    static constexpr float kArrivalSeconds =
        kRollInSeconds + kDoorsPause + kDoorsSeconds;  ///< UpperAppear at its end
    static constexpr float kDepartSeconds = 1.0f;

    static std::shared_ptr<const platform::AnimatorController> Controller();
};

}  // namespace content
