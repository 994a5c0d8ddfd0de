#pragma once
// Runs the timed routines of one scene. The frame function calls ResumeFixedStep inside each fixed step
// and ResumeFrame once per frame after Update; routines started or stopped during a pass take effect
// safely (a routine that stops itself is destroyed when it next suspends).

#include <memory>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/time/Time.h"

namespace platform {

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component* owner);

    void ResumeFixedStep();
    void ResumeFrame();

    size_t RunningCount() const;
    const Time& time() const { return time_; }

private:
    bool IsDue(const RoutineState& s, bool fixedPass) const;
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Finish(RoutineState& s);
    void Sweep();

    const Time& time_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    int passDepth_ = 0;
};

}  // namespace platform
