// Tweens on the real frame loop: easing, landing, shortest turns, replacement, and what stops or pauses
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/anim/Animator.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "support/SceneFixture.h"

namespace {

using platform::Ease;
using platform::Object;
using platform::Quat;
using platform::Tween;
using platform::TweenSystem;
using platform::Vec3;

class TweenTest : public testing_support::SceneFixture {
protected:
    int completions = 0;
    // A callback for OnComplete. Several tweens can share the counter, so the total shows both a
    // completion too many and one that is missing.
    std::function<void()> Count() {
        return [this] { ++completions; };
    }
};

TEST_F(TweenTest, AMoveEasesQuadraticOutAndLandsExactlyOnItsTarget) {
    Object& piece = scene().CreateObject("piece");
    piece.transform().SetPosition({0, 0, -13});
    const Vec3 slot{1.3f, 0.1f, 0.7f};
    Tween t = Tween::Move(piece, slot, 1.0f).OnComplete(Count());

    scene().Frame(0.25);
    scene().Frame(0.25);  // half the time: quadratic out has covered three quarters of the way
    Vec3 p = piece.transform().position();
    // Quadratic out at half time is 1 - (1 - 0.5) * (1 - 0.5) = 0.75. From -13 to 0.7 there are
    // 13.7 to go, so z stands at -2.725.
    EXPECT_NEAR(p.z, -13 + 0.75f * 13.7f, 1e-4f);
    EXPECT_NEAR(p.x, 0.75f * 1.3f, 1e-4f);
    EXPECT_TRUE(t.IsActive());

    RunSeconds(0.5);
    // Runs on past the end, so a callback fired again or a position that drifts on would show in
    // the checks.
    RunSeconds(0.2);
    EXPECT_EQ(piece.transform().position(), slot);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, MoveLocalLandsExactlyUnderAMovedAndTurnedParent) {
    Object& parent = scene().CreateObject("pool");
    parent.transform().SetPosition({3, 0, 7});
    parent.transform().SetEulerAngles({0, 37, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    Object& child = scene().CreateObject("person", &parent.transform());
    Object& other = scene().CreateObject("other", &parent.transform());
    Tween::MoveLocal(child.transform(), {0.4f, 0.5f, -1.6f}, 0.3f, Ease::Linear);
    Tween::Move(other, {5, 1, 9}, 0.3f);
    RunSeconds(0.5);
    // The local target must be met exactly, whatever the parent's pose. The world target also
    // depends on the parent's turn and scale, so it is met within rounding.
    EXPECT_EQ(child.transform().localPosition(), (Vec3{0.4f, 0.5f, -1.6f}));
    EXPECT_LT(Vec3::Distance(other.transform().position(), {5, 1, 9}), 1e-5f);
}

TEST_F(TweenTest, RotateTurnsTheShortestWay) {
    Object& person = scene().CreateObject("person");
    person.transform().SetEulerAngles({0, 350, 0});
    Tween::Rotate(person, Vec3{0, 10, 0}, 1.0f, Ease::Linear).OnComplete(Count());
    float widest = 0, nearestToZero = 180;
    // From 350 to 10 the short way is 20 degrees through 0. Over the 30 frames of one second that
    // is 0.667 a frame, so some frame comes within 0.34 of 0, under the 0.5 asked for. The five
    // frames beyond let the tween end.
    for (int i = 0; i < 35; ++i) {
        Step();
        float fromZero = Quat::Angle(person.transform().rotation(), Quat::Identity());
        widest = std::max(widest, fromZero);
        nearestToZero = std::min(nearestToZero, fromZero);
    }
    EXPECT_LE(widest, 10.01f) << "never the long way round through 180";
    EXPECT_LT(nearestToZero, 0.5f) << "passes through 0";
    EXPECT_LT(Quat::Angle(person.transform().rotation(), Quat::Euler(0, 10, 0)), 1e-3f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ANewMoveReplacesTheRunningMoveButNotTheRotation) {
    Object& o = scene().CreateObject("o");
    int firstDone = 0;
    Tween first = Tween::Move(o, {10, 0, 0}, 1.0f).OnComplete([&] { ++firstDone; });
    Tween turn = Tween::Rotate(o, Vec3{0, 90, 0}, 0.5f).OnComplete(Count());
    RunSeconds(0.2);
    // At 0.2 s both earlier tweens are still running. The new move takes the place of the first
    // one at once; the two completions counted further down are the turn and this move.
    Tween second = Tween::Move(o, {0, 0, 5}, 0.5f).OnComplete(Count());
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(turn.IsActive());
    RunSeconds(1.5);
    EXPECT_EQ(o.transform().position(), (Vec3{0, 0, 5}));
    EXPECT_EQ(firstDone, 0) << "a replaced tween never completes";
    EXPECT_EQ(completions, 2);

    Tween killed = Tween::Move(o, {1, 1, 1}, 1.0f).OnComplete(Count());
    RunSeconds(0.2);
    // Kill stops the tween for good: the object stays where it is and no completion is reported.
    killed.Kill();
    Vec3 where = o.transform().position();
    RunSeconds(1.5);
    EXPECT_EQ(o.transform().position(), where);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, ATweenPausesWhileItsObjectIsInactiveAndStopsWhenItIsDestroyed) {
    Object& parent = scene().CreateObject("piece");
    Object& person = scene().CreateObject("person", &parent.transform());
    Tween t = Tween::Move(person, {6, 0, 0}, 1.0f, Ease::Linear).OnComplete(Count());
    scene().Frame(0.25);
    // Switching off the parent is enough to pause the child's tween. At 6 units a second x is 1.5
    // after 0.25 s, still 1.5 after the two seconds of pause, and 3.0 after another 0.25 s.
    parent.SetActive(false);
    RunSeconds(2);
    EXPECT_NEAR(person.transform().position().x, 1.5f, 1e-4f);
    parent.SetActive(true);
    scene().Frame(0.25);
    EXPECT_NEAR(person.transform().position().x, 3.0f, 1e-4f) << "goes on where it stopped";

    scene().Destroy(parent);
    Step();
    // The handle outlives the tween and its object, and can still be asked.
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(TweenSystem::Of(scene()).runningCount(), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndAnimators) {
    auto clip = std::make_shared<platform::AnimationClip>("Door", 1.0f);
    clip->AddPositionKeys("", {{0, {0, 0, 0}}, {1, {0, 2, 0}}});
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->AddState({.name = "Open", .clip = clip});
    Object& door = scene().CreateObject("door");
    auto& anim = door.AddComponent<platform::Animator>(controller);
    Object& piece = scene().CreateObject("piece");
    Tween::Move(piece, {4, 0, 0}, 1.0f, Ease::Linear);
    scene().Frame(0.25);

    scene().time().timeScale = 0;
    // After a quarter second the piece has gone 4 * 0.25 = 1 and the door 2 * 0.25 = 0.5. Both
    // must hold through two real seconds; the next 0.25 s then doubles them, so the frozen time is
    // not caught up.
    RunSeconds(2);
    EXPECT_NEAR(piece.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(door.transform().position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(anim.normalizedTime(), 0.25f, 1e-4f);

    scene().time().timeScale = 1;
    scene().Frame(0.25);
    EXPECT_NEAR(piece.transform().position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(door.transform().position().y, 1.0f, 1e-4f);
}

}  // namespace
