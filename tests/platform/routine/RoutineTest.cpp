// Timed routines: waits, nesting, and when they stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using platform::Routine;
using platform::RoutineHandle;
using platform::Wait;

// Routines that leave traces in plain fields, so a test can tell how far each one got after it has
// finished or been stopped.
struct Runner : platform::Component {
    std::vector<std::string> marks;
    int lapsDone = 0;
    struct Guard {
        bool* flag;
        // Runs when the coroutine frame holding the guard is destroyed, whether the routine
        // finished or was stopped halfway. The flag belongs to the component, which therefore has
        // to outlive the frame.
        ~Guard() { *flag = true; }
    };
    bool localsDestroyed = false;

    Routine Laps(int laps) {
        Guard g{&localsDestroyed};
        for (int i = 0; i < laps; ++i) {
            // Counting comes after the wait, so lapsDone equals the number of frames waited out,
            // and starting the routine counts nothing.
            co_await Wait::NextFrame();
            ++lapsDone;
        }
        marks.push_back("laps done");
    }
    Routine Outer() {
        marks.push_back("outer begins");
        co_await StartRoutine(Laps(3));
        marks.push_back("outer resumes at frame " + std::to_string(time().frameCount));
    }
    // Never ends by itself. The caller owns the counter and must keep it alive for as long as the
    // scene goes on stepping.
    Routine Fixed(int* steps) {
        for (;;) {
            co_await Wait::FixedStep();
            ++*steps;
        }
    }
    Routine SelfStop() {
        co_await Wait::NextFrame();
        marks.push_back("before stop");
        // This stops the running routine too. The call returns and the code carries on to the next
        // wait, from which it is never resumed.
        StopAllRoutines();
        co_await Wait::NextFrame();
        marks.push_back("never");
    }
};

class RoutineTest : public testing_support::SceneFixture {
protected:
    // Initialised while the fixture is being constructed, after its base, so it relies on the
    // scene existing before SetUp.
    Runner& runner = scene().CreateObject("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndAwaitsAnotherRoutine) {
    runner.StartRoutine(runner.Outer());
    EXPECT_EQ(runner.marks, std::vector<std::string>{"outer begins"});
    // Each frame finishes one lap. The third ends Laps, and Outer has to continue in frame 3
    // itself, not in frame 4.
    Step(3);
    EXPECT_EQ(runner.lapsDone, 3);
    ASSERT_EQ(runner.marks.size(), 3u);
    EXPECT_EQ(runner.marks[1], "laps done");
    EXPECT_EQ(runner.marks[2], "outer resumes at frame 3") << "the waiting routine resumes in the same frame";
    EXPECT_EQ(scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, SecondsWaitsLastAtLeastTheirTime) {
    struct Timer : platform::Component {
        double wokeAt = -1;
        Routine Sleep(double s) {
            co_await Wait::Seconds(s);
            wokeAt = time().time;
        }
    };
    auto& t = scene().CreateObject("t").AddComponent<Timer>();
    t.StartRoutine(t.Sleep(0.5));
    // At 0.4 s the routine must still be asleep, with wokeAt at -1. By 0.6 s it must have woken,
    // no earlier than 0.5 s and at most one frame of 1/30 s late.
    RunSeconds(0.4);
    EXPECT_LT(t.wokeAt, 0);
    RunSeconds(0.2);
    EXPECT_GE(t.wokeAt, 0.5 - 1e-6);
    EXPECT_LT(t.wokeAt, 0.5 + 1.0 / 30 + 1e-6);
}

TEST_F(RoutineTest, FixedStepWaitsResumeOncePerFixedStep) {
    int steps = 0;
    runner.StartRoutine(runner.Fixed(&steps));
    RunSeconds(1.0);
    // One second of fixed steps of 0.02 s.
    EXPECT_EQ(steps, 50);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesAndDestroysTheirFrames) {
    RoutineHandle h = runner.StartRoutine(runner.Laps(100));
    Step(2);
    // No Step follows before the checks: the routine must be stopped and its locals destroyed
    // within this call.
    runner.gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(runner.localsDestroyed);
    runner.gameObject().SetActive(true);
    Step(5);
    EXPECT_EQ(runner.lapsDone, 2) << "a stopped routine never comes back";
    EXPECT_TRUE(runner.StartRoutine(runner.Laps(1)).IsRunning());
}

TEST_F(RoutineTest, DeactivatingAParentStopsRoutinesBelowIt) {
    auto& parent = scene().CreateObject("parent");
    runner.transform().SetParent(&parent.transform());
    RoutineHandle h = runner.StartRoutine(runner.Laps(100));
    parent.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DisablingTheComponentLeavesRoutinesRunning) {
    RoutineHandle h = runner.StartRoutine(runner.Laps(3));
    // Unlike deactivating the object, this must let all three laps run to their normal end.
    runner.SetEnabled(false);
    Step(3);
    EXPECT_EQ(runner.lapsDone, 3);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopOnRequestAndFromInside) {
    RoutineHandle laps = runner.StartRoutine(runner.Laps(100));
    Step();
    runner.StopRoutine(laps);
    EXPECT_FALSE(laps.IsRunning());
    runner.StartRoutine(runner.SelfStop());
    // The first frame reaches the stop; the others give a wrongly surviving routine time to add
    // its second mark. The stopped Laps must leave no mark either.
    Step(4);
    EXPECT_EQ(runner.marks, std::vector<std::string>{"before stop"});
    EXPECT_EQ(scene().routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveObjectCannotStartRoutines) {
    runner.gameObject().SetActive(false);
    EXPECT_TRUE(runner.StartRoutine(runner.Laps(1)).IsEmpty());
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutines) {
    RoutineHandle h = runner.StartRoutine(runner.Laps(100));
    scene().Destroy(runner.gameObject());
    // Destruction is checked after a full frame, so the test does not demand that routines stop
    // inside Destroy itself.
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(scene().routines().RunningCount(), 0u);
}

}  // namespace
