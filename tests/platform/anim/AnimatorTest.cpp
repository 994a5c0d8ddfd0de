// Animators driven by the real frame loop: clip events, trigger and exit transitions, held requests,
// poses from keyframes, and what happens while an animator is off.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using platform::AnimationClip;
using platform::Animator;
using platform::AnimatorController;
using platform::AnimatorState;
using platform::Keyframe;
using platform::Object;
using platform::Quat;
using platform::Vec3;
using Calls = std::vector<std::string>;

/// Records the clip events it receives, in order.
struct Receiver : platform::Component {
    // Shared log for every bound name, so one comparison checks both which events fired and in
    // what order.
    Calls calls;
    void Listen(const Calls& operations) {
        // The lambda keeps its own copy of the name. A reference to `op` would dangle, because the
        // binding is called long after this loop has ended.
        for (const auto& op : operations) BindMessage(op, [this, op] { calls.push_back(op); });
    }
};

struct EventAt {
    float time;
    std::string operation;
};

// Events are added in the order listed, not sorted here. Some cases list the later event first on
// purpose, to show that firing follows clip time rather than the order of adding.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop,
                                    const std::vector<EventAt>& events = {}) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    for (const auto& e : events) clip->AddEvent(e.time, e.operation);
    return clip;
}

class AnimatorTest : public testing_support::SceneFixture {
protected:
    /// An object with a Receiver listening for `operations` and an Animator on `controller`.
    Animator& Animated(std::shared_ptr<AnimatorController> controller, const Calls& operations = {}) {
        // The receiver is bound before the Animator is added, so an event fired while the default
        // state is being entered would already be recorded.
        Object& o = scene().CreateObject("animated");
        receiver = &o.AddComponent<Receiver>();
        receiver->Listen(operations);
        return o.AddComponent<Animator>(std::move(controller));
    }
    // The only state added is also the one the animator starts in, which is why the tests can use
    // "Main" without playing it first.
    static std::shared_ptr<AnimatorController> OneState(std::shared_ptr<AnimationClip> clip,
                                                        float speed = 1) {
        auto c = std::make_shared<AnimatorController>();
        c->AddState({.name = "Main", .clip = std::move(clip), .speed = speed});
        return c;
    }
    // Points at the receiver from the latest Animated call. Tests that loop over ResetScene must
    // call Animated again before reading it, since the object it belonged to was part of the
    // earlier scene.
    Receiver* receiver = nullptr;
};

TEST_F(AnimatorTest, EventsFireOnceEachTimeTheClipPassesThemEvenInOneLongFrame) {
    struct Case {
        const char* what;
        float length;
        bool loop;
        float speed;
        std::vector<EventAt> events;
        Calls expected;  // after one frame of 0.25 s, and for one-shot clips for good
    };
    // Each expected list follows from one frame of 0.25 s. With a loop of 0.1 s, "a" at 0.03 is
    // passed at 0.03, 0.13 and 0.23, and "b" at 0.07 is passed at 0.07 and 0.17; the next "b"
    // would come at 0.27, so the result is a, b, a, b, a. Events at both ends of a loop fire as a
    // pair at each seam: "e" closes a lap and "s" opens the next. At speed 2 the frame covers 0.5
    // s of clip time, which passes 0.45 but not 0.55.
    const std::vector<Case> cases = {
        {"one-shot, two events jumped over", 1.0f, false, 1, {{0.2f, "b"}, {0.1f, "a"}}, {"a", "b"}},
        {"one-shot, events at its start and end",
         0.2f,
         false,
         1,
         {{0.2f, "end"}, {0.0f, "start"}},
         {"start", "end"}},
        {"loop over two laps", 0.1f, true, 1, {{0.05f, "a"}}, {"a", "a"}},
        {"loop, laps in time order", 0.1f, true, 1, {{0.07f, "b"}, {0.03f, "a"}}, {"a", "b", "a", "b", "a"}},
        {"loop, events at both ends are two events",
         0.1f,
         true,
         1,
         {{0.0f, "s"}, {0.1f, "e"}},
         {"s", "e", "s", "e", "s"}},
        {"speed 2 doubles clip time", 1.0f, false, 2, {{0.45f, "a"}, {0.55f, "late"}}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps earlier animators from advancing along with this one.
        ResetScene();
        Animated(OneState(Clip("c", c.length, c.loop, c.events), c.speed),
                 {"a", "b", "start", "end", "s", "e", "late"});
        scene().Frame(0.25);
        EXPECT_EQ(receiver->calls, c.expected);
        // Loops go on firing lap after lap, so only one-shot clips can be checked for silence
        // afterwards.
        if (c.loop) continue;
        Calls once = receiver->calls;
        if (c.speed == 2) once.push_back("late");  // reached at 0.275 s of frame time
        // Two more seconds go well past the end of the longest clip here, so an event that fired
        // again at or after the end would show up.
        RunSeconds(2);
        EXPECT_EQ(receiver->calls, once);
    }
}

TEST_F(AnimatorTest, PlayRestartsTheCurrentStateAndItsStartEventsFireInTheNextAdvance) {
    Animator& a = Animated(OneState(Clip("Arrive", 2, false, {{0, "start"}})), {"start"});
    EXPECT_TRUE(receiver->calls.empty()) << "entering the default state fires nothing by itself";
    Step();
    EXPECT_EQ(receiver->calls, Calls{"start"});
    RunSeconds(1);
    // About one second of a two-second clip has played, so the value is near 0.5. The lower bound
    // only has to prove that the later return to zero is a real rewind.
    EXPECT_GT(a.normalizedTime(), 0.45f);

    EXPECT_TRUE(a.Play("Main"));
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_EQ(receiver->calls, Calls{"start"}) << "never from inside Play";
    Step();
    EXPECT_EQ(receiver->calls, (Calls{"start", "start"}));
    // An unknown state name is refused, and the current state goes on untouched.
    EXPECT_FALSE(a.Play("Missing"));
    EXPECT_TRUE(a.IsInState("Main"));
}

// The train: the next arrival, requested while the departure clip runs, waits until it has ended.
TEST_F(AnimatorTest, ARequestDuringAHoldingDepartureClipStartsWhenTheClipEnds) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState({.name = "IdleTrain", .clip = Clip("IdleTrain", 1, true)});
    c->AddState({.name = "TrainArrived",
                 .clip = Clip("TrainArrived", 2, false, {{0, "SoundTrainArrived"}, {1.5f, "UpperAppear"}})});
    // `exitTo` is where the clip goes when nothing is waiting at its end. `holdsRequests` makes
    // Play and triggers wait until then instead of cutting the clip short.
    c->AddState({.name = "TrainDepart",
                 .clip = Clip("TrainDepart", 1, false, {{0.1f, "UpperDis"}}),
                 .exitTo = "IdleTrain",
                 .holdsRequests = true});
    c->AddTransition(
        {.from = std::string(AnimatorController::kAnyState), .trigger = "Reset", .to = "IdleTrain"});
    Animator& a = Animated(c, {"SoundTrainArrived", "UpperAppear", "UpperDis"});
    Step();

    EXPECT_TRUE(a.Play("TrainDepart"));
    // The result is true although the state does not change yet: a held request counts as
    // accepted.
    EXPECT_TRUE(a.Play("IdleTrain"));
    EXPECT_TRUE(a.Play("TrainArrived"));  // replaces the waiting IdleTrain
    a.SetTrigger("Reset");                // waits too, for after the clip
    EXPECT_TRUE(a.IsInState("TrainDepart"));
    EXPECT_EQ(a.heldStateName(), "TrainArrived");

    for (int i = 0; i < 3; ++i) scene().Frame(0.3);  // 0.9 s into the departure
    EXPECT_TRUE(a.IsInState("TrainDepart"));
    EXPECT_EQ(receiver->calls, Calls{"UpperDis"});
    // This frame brings the total to 1.1 s and so crosses the end of the 1 s clip. TrainArrived is
    // entered within the same frame, and its event at time 0 fires there too, while UpperAppear at
    // 1.5 s is still far off.
    scene().Frame(0.2);
    EXPECT_TRUE(a.IsInState("TrainArrived")) << "the waiting request, not the clip's own exit";
    EXPECT_EQ(receiver->calls, (Calls{"UpperDis", "SoundTrainArrived"}));
    EXPECT_EQ(a.heldStateName(), "");
    Step();
    EXPECT_TRUE(a.IsInState("IdleTrain")) << "the trigger set during the hold is taken after it";

    // With no request waiting the departure takes its own exit; after its end nothing is held.
    a.Play("TrainDepart");
    RunSeconds(1.2);
    EXPECT_TRUE(a.IsInState("IdleTrain"));
    a.Play("TrainDepart");
    RunSeconds(1.2);
    // The second departure has already ended, so this request takes effect at once, with no frame
    // in between.
    a.Play("TrainArrived");
    EXPECT_TRUE(a.IsInState("TrainArrived"));
}

class PersonAnimator : public AnimatorTest {
protected:
    void SetUp() override {
        auto c = std::make_shared<AnimatorController>();
        c->AddState({.name = "Idle", .clip = Clip("Idle", 1, true)});
        c->AddState({.name = "Walk", .clip = Clip("Walk", 0.8f, true)});
        // Vibrate returns to Idle by its own exit, while Squeeze has none and depends on its
        // AnimBackToIdle event to get back.
        c->AddState(
            {.name = "Vibrate", .clip = Clip("Vibrate", 0.3f, false, {{0.1f, "Buzz"}}), .exitTo = "Idle"});
        c->AddState({.name = "Squeeze",
                     .clip = Clip("Squeeze", 0.4f, false, {{0.2f, "AnimBackToIdle"}, {0.3f, "TooLate"}})});
        // Only Idle has a transition on this trigger, so setting it during Walk leaves it pending.
        c->AddTransition({.from = "Idle", .trigger = "Walk", .to = "Walk"});
        c->AddTransition(
            {.from = std::string(AnimatorController::kAnyState), .trigger = "Squeeze", .to = "Squeeze"});
        anim = &Animated(c, {"Buzz", "TooLate"});
        // The listener is added once the animator exists, and `entered` holds only the changes a
        // test causes, without the initial Idle.
        anim->AddStateListener([this](const std::string& s) { entered.push_back(s); });
        // Plays a state from inside an event callback, so the animator changes state in the middle
        // of its own advance.
        receiver->BindMessage("AnimBackToIdle", [this] { anim->Play("Idle"); });
        Step();
    }
    Animator* anim = nullptr;
    Calls entered;
};

TEST_F(PersonAnimator, ATriggerTakesItsTransitionAndStaysSetUntilUsedOrReset) {
    anim->SetTrigger("Walk");
    EXPECT_TRUE(anim->IsInState("Idle")) << "triggers are taken when the animators advance";
    Step();
    EXPECT_TRUE(anim->IsInState("Walk"));
    EXPECT_FALSE(anim->IsTriggerSet("Walk")) << "used up by its transition";

    anim->SetTrigger("Walk");  // no transition from Walk on it
    Step(5);
    EXPECT_TRUE(anim->IsInState("Walk"));
    EXPECT_TRUE(anim->IsTriggerSet("Walk"));
    // Without this reset the leftover trigger would take Idle straight back to Walk in the steps
    // that follow.
    anim->ResetTrigger("Walk");
    anim->Play("Idle");
    Step(3);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(entered, (Calls{"Walk", "Idle"}));
}

TEST_F(PersonAnimator, AOneShotClipExitsBackToIdleAndLeftoverTimeRunsOn) {
    anim->Play("Vibrate");
    RunSeconds(0.2);
    EXPECT_TRUE(anim->IsInState("Vibrate"));
    scene().Frame(0.25);  // passes the end at 0.3 s: 0.15 s go on in Idle
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Idle's clip lasts 1 s, so its normalized time reads directly as seconds.
    EXPECT_NEAR(anim->normalizedTime(), 0.15f, 1e-3f);
    EXPECT_EQ(receiver->calls, Calls{"Buzz"});
    EXPECT_EQ(entered, (Calls{"Vibrate", "Idle"}));
}

TEST_F(PersonAnimator, AnEventThatPlaysAnotherStateStopsTheOldClipsLaterEvents) {
    anim->SetTrigger("Squeeze");
    Step();
    ASSERT_TRUE(anim->IsInState("Squeeze"));
    scene().Frame(0.3);  // jumps over AnimBackToIdle (0.2) and TooLate (0.3)
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_TRUE(receiver->calls.empty()) << "TooLate belongs to a clip that was left";
    // Unlike a clip's own exit, which carries leftover time into the next state, a state played
    // from an event begins at zero.
    EXPECT_EQ(anim->normalizedTime(), 0.0f) << "the new state starts in the next advance";
}

TEST_F(AnimatorTest, TracksPoseTheObjectAndItsChildrenAtKnownTimes) {
    auto clip = std::make_shared<AnimationClip>("Open", 2.0f);
    // Paths are object names from the animated object downwards, and the empty path is that object
    // itself. The keys pair a time in seconds with a local value, and each track may end at its
    // own time.
    clip->AddPositionKeys("Door/Left", {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 4, 0}}})
        .AddEulerKeys("Door", {{0, {0, 350, 0}}, {1, {0, 10, 0}}})
        .AddScaleKeys("", {{0, {1, 1, 1}}, {2, {3, 3, 3}}})
        .AddValueKeys("Cover", {{0, 0.0f}, {2, 1.0f}});
    Animator& a = Animated(OneState(clip));
    Object& root = a.gameObject();
    // A position away from zero, so a clip that wrote a default position to the root would be
    // noticed.
    root.transform().SetLocalPosition({5, 5, 5});
    // The children are created after the Animator, so its tracks have to find them by name later
    // than its own creation.
    Object& door = scene().CreateObject("Door", &root.transform());
    Object& left = scene().CreateObject("Left", &door.transform());

    auto expectNear = [](Vec3 got, Vec3 want) {
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    };
    struct Sample {
        double frame;  // seconds, one frame each
        Vec3 left, scale;
        float doorYaw, cover;
    };
    // The frames add up, giving poses at 0.25, 0.5, 0.75, 1, 1.25, 1.55, 1.85 and 2.15 s. At 1.55
    // s the left door is 0.55 of the way from y 0 to 4, so 2.2; the scale is 1 + 2 * 1.55 / 2 =
    // 2.55; the cover is 1.55 / 2 = 0.775. The yaw track ends at 1 s and stays at 10 degrees from
    // there.
    for (Sample s : {Sample{0.25, {2.5f, 0, 0}, {1.25f, 1.25f, 1.25f}, -5, 0.125f},
                     Sample{0.25, {5, 0, 0}, {1.5f, 1.5f, 1.5f}, 0, 0.25f},
                     Sample{0.25, {7.5f, 0, 0}, {1.75f, 1.75f, 1.75f}, 5, 0.375f},
                     Sample{0.25, {10, 0, 0}, {2, 2, 2}, 10, 0.5f},
                     Sample{0.25, {10, 1, 0}, {2.25f, 2.25f, 2.25f}, 10, 0.625f},
                     Sample{0.3, {10, 2.2f, 0}, {2.55f, 2.55f, 2.55f}, 10, 0.775f},
                     Sample{0.3, {10, 3.4f, 0}, {2.85f, 2.85f, 2.85f}, 10, 0.925f},
                     Sample{0.3, {10, 4, 0}, {3, 3, 3}, 10, 1}}) {  // past the end: the last pose stays
        scene().Frame(s.frame);
        SCOPED_TRACE(a.normalizedTime());
        expectNear(left.transform().localPosition(), s.left);
        expectNear(root.transform().localScale(), s.scale);
        // Compares rotations by the angle between them, since -5 and 355 degrees are the same pose
        // but differ as numbers.
        EXPECT_LT(Quat::Angle(door.transform().localRotation(), Quat::Euler(0, s.doorYaw, 0)), 0.01f)
            << "keys 350 and 10 degrees apart are joined through 0";
        EXPECT_NEAR(a.Value("Cover"), s.cover, 1e-4f);
    }
    EXPECT_EQ(root.transform().localPosition(), (Vec3{5, 5, 5})) << "no position track, no change";
    // A value without a track returns the fallback passed in.
    EXPECT_EQ(a.Value("Missing", -1), -1);
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOffDoesNotAdvanceNorFireEvents) {
    for (bool byObject : {true, false}) {
        SCOPED_TRACE(byObject ? "object inactive" : "component disabled");
        ResetScene();
        Animator& a = Animated(OneState(Clip("c", 1, false, {{0.5f, "half"}})), {"half"});
        auto switchOn = [&](bool on) { byObject ? a.gameObject().SetActive(on) : a.SetEnabled(on); };
        scene().Frame(0.25);
        switchOn(false);
        EXPECT_FALSE(a.Play("Main")) << "requests are ignored while off";
        // Long enough to pass the event at 0.5 s and the clip's end if time still ran.
        RunSeconds(2);
        EXPECT_TRUE(receiver->calls.empty());
        EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-4f);
    }
}

TEST_F(AnimatorTest, SwitchedBackOnItRestartsInTheDefaultStateUnlessToldToKeepIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps its state" : "restarts");
        ResetScene();
        auto c = OneState(Clip("c", 1, false, {{0.5f, "half"}}));
        // Added second, so "Main" stays the default state that a restart returns to.
        c->AddState({.name = "Other", .clip = Clip("o", 1, true)});
        Animator& a = Animated(c, {"half"});
        a.keepStateOnDisable = keep;
        Step();
        a.Play("Other");
        scene().Frame(0.25);
        // No transition uses this trigger, so only the restart can clear it.
        a.SetTrigger("Pending");
        a.gameObject().SetActive(false);
        // No frame runs between off and on, so the checks below see what the switching itself did.
        a.gameObject().SetActive(true);
        EXPECT_EQ(a.currentStateName(), keep ? "Other" : "Main");
        EXPECT_NEAR(a.normalizedTime(), keep ? 0.25f : 0.0f, 1e-4f);
        EXPECT_EQ(a.IsTriggerSet("Pending"), keep);
        // The two frames add 0.6 s. A restarted Main passes its event at 0.5 s, while a kept Other
        // moves from 0.25 to 0.85 s and has no events.
        scene().Frame(0.3);
        scene().Frame(0.3);
        EXPECT_EQ(receiver->calls, keep ? Calls{} : Calls{"half"})
            << "a restart plays the default clip's events";
    }
}

TEST_F(AnimatorTest, UnscaledAnimatorsKeepPlayingAtTimeScaleZero) {
    Animator& scaled = Animated(OneState(Clip("c", 1, false)));
    // Built without the helper because no events are checked here. Both animators share one scene
    // and one frame, so `unscaledTime` is the only difference that matters.
    Animator& unscaled = scene().CreateObject("menu").AddComponent<Animator>(OneState(Clip("c", 1, false)));
    unscaled.unscaledTime = true;
    scene().time().timeScale = 0;
    scene().Frame(0.25);
    EXPECT_EQ(scaled.normalizedTime(), 0.0f);
    EXPECT_NEAR(unscaled.normalizedTime(), 0.25f, 1e-5f);
}

}  // namespace
