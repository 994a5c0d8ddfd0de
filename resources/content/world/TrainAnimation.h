#pragma once
// The train's animator. "IdleTrain": parked out of sight. "TrainArrived": rolls in from the left and
// slows to a stop, calling SoundTrainArrived as it starts, then opens the doors and calls UpperAppear.
// "TrainDepart" and "LastTrainDepart": close the doors calling UpperDis, then pull out to the right;
// both hold later requests until they end, so the whole departure is seen before the next arrival.

#include <memory>

namespace platform {
class AnimatorController;
}

namespace content {

class TrainAnimation {
public:
    static constexpr float kRollInSeconds = 2.6f;
    static constexpr float kDoorsSeconds = 0.45f;
    static constexpr float kArrivalSeconds = 3.3f;  ///< UpperAppear fires at its end
    static constexpr float kDepartSeconds = 3.2f;

    static std::shared_ptr<const platform::AnimatorController> Controller();
};

}  // namespace content
