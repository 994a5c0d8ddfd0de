// The frame function's phase order and the lifecycle steps, observed through a probe component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/System.h"
#include "support/SceneFixture.h"

namespace {

using platform::Object;
using platform::Routine;
using platform::Wait;

// Probes write through this pointer because a component built by AddComponent has no link to the
// fixture. FrameOrder points it at its log in SetUp and clears it in TearDown. Note does not check
// for null, so a probe may run just between the two.
std::vector<std::string>* journal = nullptr;
void Note(const std::string& s) { journal->push_back(s); }

struct Probe : platform::Component {
    std::string id;
    explicit Probe(std::string n = "p") : id(std::move(n)) {}
    void Awake() override { Note(id + ".Awake"); }
    void OnEnable() override { Note(id + ".OnEnable"); }
    void Start() override { Note(id + ".Start"); }
    void Update() override { Note(id + ".Update"); }
    void FixedUpdate() override { Note(id + ".Fixed"); }
    void LateUpdate() override { Note(id + ".Late"); }
    void OnDisable() override { Note(id + ".OnDisable"); }
    void OnDestroy() override { Note(id + ".OnDestroy"); }
};

struct PhaseSystem : platform::System {
    void AfterFixedStep() override { Note("sys.AfterFixed"); }
    void PointerEvents() override { Note("sys.Pointer"); }
    void Animate() override { Note("sys.Animate"); }
    void Draw() override { Note("sys.Draw"); }
};

// The loop waits before it notes, so the frame that starts the routine leaves no mark; the first
// routine.Frame appears one frame later.
struct RoutineProbe : platform::Component {
    void Start() override { StartRoutine(EveryFrame()); }
    Routine EveryFrame() {
        for (;;) {
            co_await Wait::NextFrame();
            Note("routine.Frame");
        }
    }
};

class FrameOrder : public testing_support::SceneFixture {
protected:
    void SetUp() override { journal = &log; }
    // The scene goes first: a disable or destroy step that runs while it is torn down would still
    // write through the journal, which must not be null yet.
    void TearDown() override {
        scene_.reset();
        journal = nullptr;
    }
    // Hands over the notes since the last call and empties the log, so each expectation covers one
    // stretch of the run. Called without using the result, it throws away the notes of a setup
    // phase.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
};

TEST_F(FrameOrder, PhasesRunInContractOrderWithFixedStepsFromTheAccumulator) {
    scene().AddSystem<PhaseSystem>();
    Object& o = scene().CreateObject("probe");
    o.AddComponent<Probe>();
    o.AddComponent<RoutineProbe>();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));

    // Frame 1: the probe starts before anything else; 1/30 s gives one 0.02 s step.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.Fixed", "sys.AfterFixed", "sys.Pointer",
                                                "p.Update", "sys.Animate", "p.Late", "sys.Draw"}));
    // Frame 2: the accumulator holds 0.0467 s: two fixed steps, then the rest of the frame.
    Step();
    // The first frame left 0.0333 - 0.02 = 0.0133 s, and 0.0133 + 0.0333 gives the 0.0467 s. Each
    // fixed step is followed by its own AfterFixedStep, not one for both.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Fixed", "sys.AfterFixed", "p.Fixed", "sys.AfterFixed",
                                                "sys.Pointer", "p.Update", "routine.Frame", "sys.Animate",
                                                "p.Late", "sys.Draw"}));
    // Over 30 frames (one second) exactly 50 fixed steps have run.
    Step(28);
    // The frames so far are 1 + 1 + 28 = 30, and 1 s / 0.02 s = 50. An accumulator that lost a
    // step to rounding would show 49.
    EXPECT_EQ(scene().time().fixedStepCount, 50);
    EXPECT_NEAR(scene().time().time, 1.0, 1e-5);
}

TEST_F(FrameOrder, TimeScaleZeroStopsFixedStepsAndGameSecondsButNotRealSeconds) {
    struct Waiter : platform::Component {
        bool gameDone = false, realDone = false;
        int fixedSteps = 0;
        void Start() override {
            StartRoutine(Game());
            StartRoutine(Real());
        }
        void FixedUpdate() override { ++fixedSteps; }
        Routine Game() {
            co_await Wait::Seconds(0.5);
            gameDone = true;
        }
        Routine Real() {
            co_await Wait::RealSeconds(0.5);
            realDone = true;
        }
    };
    auto& w = scene().CreateObject("w").AddComponent<Waiter>();
    Step();
    scene().time().timeScale = 0;
    // Counted after the first frame, which owed one step. Its remainder of 0.0133 s is below 0.02
    // s, so with no game time added no further step can fall due.
    int before = w.fixedSteps;
    // One real second outlasts the 0.5 s of both waits, so the two flags tell which clock each
    // wait follows.
    RunSeconds(1.0);
    EXPECT_EQ(w.fixedSteps, before);
    EXPECT_FALSE(w.gameDone);
    EXPECT_TRUE(w.realDone);
    EXPECT_FLOAT_EQ(scene().time().deltaTime, 0.0f);
    EXPECT_GT(scene().time().unscaledDeltaTime, 0.0f);

    scene().time().timeScale = 1;
    RunSeconds(0.6);
    EXPECT_TRUE(w.gameDone);
    EXPECT_GT(w.fixedSteps, before);
}

TEST_F(FrameOrder, StartComesBeforeTheFirstUpdateAlsoForAnObjectActivatedMidFrame) {
    Object& later = scene().CreateObject("later");
    // Deactivated before the probe is added, or its Awake and OnEnable would run at once inside
    // AddComponent.
    later.SetActive(false);
    later.AddComponent<Probe>("b");
    struct Activator : platform::Component {
        Object* target = nullptr;
        void Update() override {
            if (target && !target->activeSelf()) {
                Note("a.activates");
                target->SetActive(true);
            }
        }
    };
    scene().CreateObject("activator").AddComponent<Activator>().target = &later;
    EXPECT_TRUE(Take().empty());  // an inactive object's components do not wake

    Step();
    // Woken and enabled at once, but not updated in the frame it was activated in.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.activates", "b.Awake", "b.OnEnable"}));
    Step();
    // The second frame owes two fixed steps, as the accumulator had been filling before b woke;
    // Start still comes ahead of both.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "b.Fixed", "b.Fixed", "b.Update", "b.Late"}));
}

TEST_F(FrameOrder, DeactivationDisablesChildrenAndDestructionWaitsForTheEndOfTheFrame) {
    Object& parent = scene().CreateObject("parent");
    Object& child = scene().CreateObject("child", &parent.transform());
    child.AddComponent<Probe>("c");
    Step();
    Take();
    parent.SetActive(false);
    // The child's own flag stays set while its parent is off, so it comes back on with the parent
    // without being touched itself.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    Step();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));  // Awake and Start only once

    scene().Destroy(parent);
    EXPECT_NE(scene().Find("child"), nullptr) << "still there until the frame ends";
    Step();
    auto last = Take();
    // The frame that carries out the destruction may note other steps first, so just its last two
    // entries are compared. The size check keeps size() - 2 from wrapping round.
    ASSERT_GE(last.size(), 2u);
    EXPECT_EQ(last[last.size() - 2], "c.OnDisable");
    EXPECT_EQ(last.back(), "c.OnDestroy");
    EXPECT_EQ(scene().Find("child"), nullptr);
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(FrameOrder, ComponentsWithoutPerFrameStepsAreNotCalledAndDisabledOnesSkipUpdate) {
    struct Quiet : platform::Component {
        void Start() override { Note("q.Start"); }
    };
    Object& o = scene().CreateObject("o");
    o.AddComponent<Quiet>();
    auto& p = o.AddComponent<Probe>();
    Step();
    Take();
    p.SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.OnDisable"}));
    // Three frames of 1/30 s on top of the 0.0133 s left over owe five fixed steps, so the empty
    // journal shows that FixedUpdate is skipped as well as Update and LateUpdate.
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(FrameOrder, TemplateCopiesWakeOnlyOnceFullyBuilt) {
    struct Reader : platform::Component {
        int childrenAtAwake = -1;
        void Awake() override { childrenAtAwake = transform().childCount(); }
    };
    // Reader is added before the parts: woken inside AddComponent it would count 0 children, so
    // the 3 below shows that waking waits until the builder has returned.
    scene().templates().Register("Prefabs/Thing", [](Object& root) {
        root.AddComponent<Reader>();
        for (int i = 0; i < 3; ++i) root.scene().CreateObject("part" + std::to_string(i), &root.transform());
    });
    Object& parent = scene().CreateObject("holder");
    Object* copy =
        scene().Instantiate("Prefabs/Thing", &parent.transform(), {1, 2, 3}, platform::Quat::Euler(0, 90, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Thing(Clone)");
    EXPECT_EQ(copy->GetComponent<Reader>()->childrenAtAwake, 3);
    EXPECT_EQ(copy->transform().parent(), &parent.transform());
    EXPECT_NEAR(copy->transform().position().z, 3.0f, 1e-5);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 90.0f, 1e-3);
    EXPECT_EQ(scene().Instantiate("Prefabs/Missing"), nullptr);
}

}  // namespace
