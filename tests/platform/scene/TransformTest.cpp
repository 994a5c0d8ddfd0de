// Local and world transforms, Euler order, sibling order.
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using platform::Quat;
using platform::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public testing_support::SceneFixture {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // z 90 turns +x into +y; x 90 then turns +y into +z; y 90 turns +z into +x.
    ExpectNear(Quat::Euler(90, 90, 90) * Vec3::Right(), {1, 0, 0});
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), {0, 1, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::Up(), {0, 0, 1});
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0});
    struct Case {
        Vec3 euler;
    };
    // The angles read back are compared twice: as a rotation, then number by number. The second
    // check fixes the range too, since 270 and 300 must come back as such and not as -90 and -60.
    for (Case c : {Case{{10, 20, 30}}, Case{{70, 0, 0}}, Case{{0, 270, 0}}, Case{{300, 45, 5}}}) {
        Vec3 back = Quat::Euler(c.euler).EulerAngles();
        EXPECT_LT(Quat::Angle(Quat::Euler(back), Quat::Euler(c.euler)), 0.01f);
        ExpectNear(back, c.euler, 0.01f);
    }
}

TEST_F(TransformTest, ChildrenFollowTheirParentAndKeepWorldWhenReparented) {
    auto& parent = scene().CreateObject("parent");
    auto& child = scene().CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    // A turn of 90 about y sends +x to -z, so the child's offset (1, 0, 0) becomes (0, 0, -1) from
    // the parent at x = 10.
    ExpectNear(child.transform().position(), {10, 0, -1});
    parent.transform().SetLocalScale({2, 2, 2});
    ExpectNear(child.transform().position(), {10, 0, -2});

    auto& other = scene().CreateObject("other");
    other.transform().SetPosition({-5, 3, 0});
    // By default SetParent keeps the world position and works out a new local one: (10, 0, -2) -
    // (-5, 3, 0) = (15, -3, -2).
    child.transform().SetParent(&other.transform());
    ExpectNear(child.transform().position(), {10, 0, -2});
    ExpectNear(child.transform().localPosition(), {15, -3, -2});

    // With false it is the other way round: the local numbers stay and the world position follows
    // from the new parent.
    child.transform().SetParent(&parent.transform(), false);
    ExpectNear(child.transform().localPosition(), {15, -3, -2});
    EXPECT_EQ(child.transform().parent(), &parent.transform());
    EXPECT_EQ(parent.transform().Find("child"), &child.transform());
}

TEST_F(TransformTest, WorldValuesReadEarlierFollowEveryLaterChangeAboveThem) {
    auto& train = scene().CreateObject("train");
    auto& carriage = scene().CreateObject("carriage", &train.transform());
    auto& seat = scene().CreateObject("seat", &carriage.transform());
    auto& edge = scene().CreateObject("edge");
    seat.transform().SetLocalPosition({1, 0, 0});
    // This read is part of the test: a world value remembered from it must not be returned once
    // the train has moved.
    ExpectNear(seat.transform().position(), {1, 0, 0});

    train.transform().SetPosition({10, 0, 0});
    ExpectNear(seat.transform().position(), {11, 0, 0});
    // Only the middle one read, then the top one moved: the seat below still follows.
    ExpectNear(carriage.transform().position(), {10, 0, 0});
    train.transform().SetRotation(Quat::Euler(0, 90, 0));
    ExpectNear(seat.transform().position(), {10, 0, -1});
    carriage.transform().SetLocalScale({3, 3, 3});
    // The seat is at (10, 0, -3) now. Its own point (1, 0, 0) is scaled by 3 and turned towards -z
    // as well, which gives -6.
    ExpectNear(seat.transform().TransformPoint({1, 0, 0}), {10, 0, -6});
    ExpectNear(seat.transform().InverseTransformPoint({10, 0, -6}), {1, 0, 0});

    // Moved away whole, the carriage's subtree takes the new parent's pose and no longer the old one's.
    edge.transform().SetPosition({0, 5, 0});
    carriage.transform().SetParent(&edge.transform(), false);
    // The carriage keeps its local scale of 3 but loses the train's turn, so the seat's offset of
    // 1 becomes 3 along +x from the edge at (0, 5, 0).
    ExpectNear(seat.transform().position(), {3, 5, 0});
    // A link left behind in the old parent would show here as a jump of the seat.
    train.transform().SetPosition({-10, 0, 0});
    ExpectNear(seat.transform().position(), {3, 5, 0});
    edge.transform().SetPosition({0, 6, 0});
    ExpectNear(seat.transform().position(), {3, 6, 0});
}

TEST_F(TransformTest, SiblingOrderAndMovingToTheLastPlace) {
    auto& parent = scene().CreateObject("parent");
    auto& a = scene().CreateObject("a", &parent.transform());
    auto& b = scene().CreateObject("b", &parent.transform());
    auto& c = scene().CreateObject("c", &parent.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    // From a, b, c this gives b, c, a; the later SetSiblingIndex(0) on c gives c, b, a. The others
    // shift to make room, so an index read before a reorder may no longer hold after it.
    a.transform().SetAsLastSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &b.transform());
    EXPECT_EQ(parent.transform().GetChild(2), &a.transform());
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(parent.transform().GetChild(0), &c.transform());
    EXPECT_EQ(parent.transform().Find("a"), &a.transform());
}

TEST_F(TransformTest, ChangeStampGrowsWhenAnAncestorMoves) {
    auto& parent = scene().CreateObject("parent");
    auto& child = scene().CreateObject("child", &parent.transform());
    auto before = child.transform().changeStamp();
    // The child itself is not written to; its stamp has to rise through the parent alone.
    parent.transform().SetPosition({1, 2, 3});
    EXPECT_GT(child.transform().changeStamp(), before);
}

TEST_F(TransformTest, TheWatchedStampMovesOnlyWithWatchedTransformsAndTheirAncestors) {
    auto& train = scene().CreateObject("train");
    auto& seat = scene().CreateObject("seat", &train.transform());
    auto& ghost = scene().CreateObject("ghost");
    auto& platformEdge = scene().CreateObject("edge");
    seat.transform().Watch();
    // Made after Watch, so the watching itself does not count as a move. LatestWatchedStamp is
    // asked without a scene or an object, so what counts is a difference from the last reading,
    // not the number. Each call also stores the new reading: ask once per step, as a second call
    // would answer false.
    auto moved = [last = platform::Transform::LatestWatchedStamp()]() mutable {
        auto now = platform::Transform::LatestWatchedStamp();
        bool changed = now != last;
        last = now;
        return changed;
    };

    ghost.transform().SetPosition({1, 2, 3});
    EXPECT_FALSE(moved()) << "nothing watched lies at or under the ghost";
    train.transform().SetPosition({5, 0, 0});
    EXPECT_TRUE(moved()) << "the watched seat hangs under the train";
    seat.transform().SetLocalRotation(Quat::Euler({0, 90, 0}));
    EXPECT_TRUE(moved());

    // Moved under the edge, the seat follows the edge and no longer the train.
    seat.transform().SetParent(&platformEdge.transform());
    EXPECT_TRUE(moved());
    train.transform().SetPosition({9, 0, 0});
    EXPECT_FALSE(moved());
    platformEdge.transform().SetPosition({0, 0, 4});
    EXPECT_TRUE(moved());

    seat.transform().Unwatch();
    EXPECT_TRUE(moved()) << "a pose that stops being copied is news to whoever copied it";
    platformEdge.transform().SetPosition({0, 0, 8});
    EXPECT_FALSE(moved());
}

TEST_F(TransformTest, LookupsFindComponentsBelowAndAboveAndSkipInactive) {
    struct Tagged : platform::Component {};
    auto& root = scene().CreateObject("root");
    auto& mid = scene().CreateObject("mid", &root.transform());
    auto& leaf = scene().CreateObject("leaf", &mid.transform());
    auto& t = leaf.AddComponent<Tagged>();
    EXPECT_EQ(root.GetComponentInChildren<Tagged>(), &t);
    // The upward search starts at the object itself: the component found here sits on the leaf.
    EXPECT_EQ(leaf.GetComponentInParent<Tagged>(), &t);
    // The leaf's own flag stays on; its inactive parent is enough to hide it, unless the lookup is
    // told to include inactive objects.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Tagged>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Tagged>(true), &t);
    EXPECT_EQ(scene().FindObjectOfType<Tagged>(), nullptr);
}

}  // namespace
