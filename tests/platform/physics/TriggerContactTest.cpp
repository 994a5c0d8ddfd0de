// Trigger contacts through the real loop: objects moved by their own fixed steps cross each other, and
// probes count the contact reports each side hears.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ColliderScene.h"

namespace {

using platform::Collider;
using platform::Object;
using platform::Vec3;

struct ContactProbe : platform::Component {
    std::vector<Collider*> heard;
    void OnContactBegan(Collider& other) override { heard.push_back(&other); }
};

/// Walks back and forth along x between two turning points, 0.1 per fixed step.
struct Pacer : platform::Component {
    float from = -3, to = 3, step = 0.1f;
    void FixedUpdate() override {
        Vec3 p = transform().position();
        if ((step > 0 && p.x >= to) || (step < 0 && p.x <= from)) step = -step;
        transform().SetPosition(p + Vec3{step, 0, 0});
    }
};

class TriggerContactTest : public testing_support::ColliderScene {
protected:
    ContactProbe& ProbeOn(Collider& c) { return c.gameObject().AddComponent<ContactProbe>(); }
};

TEST_F(TriggerContactTest, AWalkerCrossingASeatedPersonIsReportedOncePerCrossing) {
    auto& walker = Capsule("walker", {-3, 1, 0}, true, 9);
    walker.gameObject().AddComponent<Pacer>();
    auto& seated = Box("seated", {0, 1, 0}, {1, 2, 1});
    auto& walkerHeard = ProbeOn(walker);
    auto& seatedHeard = ProbeOn(seated);

    // Out to x = 3 takes 60 fixed steps (36 frames); the pair overlaps for about 20 of them.
    RunSeconds(1.0);
    ASSERT_EQ(walkerHeard.heard.size(), 1u);
    EXPECT_EQ(walkerHeard.heard[0], &seated);
    ASSERT_EQ(seatedHeard.heard.size(), 1u);
    EXPECT_EQ(seatedHeard.heard[0], &walker);

    // Back across: a new contact after the separation.
    RunSeconds(1.4);
    EXPECT_EQ(walkerHeard.heard.size(), 2u);
    EXPECT_EQ(seatedHeard.heard.size(), 2u);
}

TEST_F(TriggerContactTest, OnlyPairsWithATriggerOnDifferentObjectsMakeContacts) {
    struct Case {
        const char* what;
        bool triggerA, triggerB, sameObject;
        size_t expected;
    };
    const Case cases[] = {
        {"trigger and solid", true, false, false, 1},
        {"two triggers", true, true, false, 1},
        {"two solids", false, false, false, 0},
        {"trigger and solid on one object", true, false, true, 0},
    };
    for (const Case& c : cases) {
        ResetScene();
        auto& a = Sphere("a", {0, 0, 0}, 0.5f, c.triggerA);
        Collider* b = nullptr;
        if (c.sameObject) {
            auto& box = a.gameObject().AddComponent<platform::BoxCollider>();
            box.SetTrigger(c.triggerB);
            b = &box;
        } else {
            b = &Sphere("b", {0.6f, 0, 0}, 0.5f, c.triggerB);
        }
        auto& heardA = ProbeOn(a);
        auto& heardB = c.sameObject ? heardA : ProbeOn(*b);
        RunSeconds(0.5);  // many steps of lasting overlap
        EXPECT_EQ(heardA.heard.size(), c.expected) << c.what;
        EXPECT_EQ(heardB.heard.size(), c.expected) << c.what;
    }
}

TEST_F(TriggerContactTest, SwitchingAColliderOffEndsItsContactAndBackOnBeginsANewOne) {
    auto& person = Capsule("person", {0, 1, 0}, true, 9);
    auto& other = Capsule("other", {0.5f, 1, 0}, true, 9);
    auto& heard = ProbeOn(person);
    RunSeconds(0.5);
    ASSERT_EQ(heard.heard.size(), 1u);

    // Off and on between two steps, by the component and by the object: each comes back as a new contact.
    other.SetEnabled(false);
    Step();
    other.SetEnabled(true);
    Step();
    EXPECT_EQ(heard.heard.size(), 2u);

    other.gameObject().SetActive(false);
    RunSeconds(0.2);
    EXPECT_EQ(heard.heard.size(), 2u) << "an inactive object has no contacts";
    other.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(heard.heard.size(), 3u);

    // Leaving and coming back within one frame, before any fixed step, still ends the contact.
    person.SetEnabled(false);
    person.SetEnabled(true);
    Step();
    EXPECT_EQ(heard.heard.size(), 4u);
    EXPECT_EQ(heard.heard.back(), &other);

    // Two solids have no contact; making one a trigger again, with nothing moving, begins one.
    person.SetTrigger(false);
    other.SetTrigger(false);
    Step();
    person.SetTrigger(true);
    Step();
    EXPECT_EQ(heard.heard.size(), 5u);
    RunSeconds(0.5);
    EXPECT_EQ(heard.heard.size(), 5u) << "a lasting overlap is one contact";
}

TEST_F(TriggerContactTest, ContactsNeedFixedStepsAndFollowMovedParents) {
    Object& piece = Place("piece", {10, 0, 0});
    Object& person = scene().CreateObject("person", &piece.transform());
    auto& trigger = person.AddComponent<platform::CapsuleCollider>();
    trigger.SetTrigger(true);
    auto& heard = ProbeOn(trigger);
    Box("seated", {0, 1, 0}, {1, 2, 1});
    RunSeconds(0.2);
    EXPECT_TRUE(heard.heard.empty());

    // Paused: moving the piece onto the seat reports nothing until fixed steps run again.
    scene().time().timeScale = 0;
    piece.transform().SetPosition({0.4f, 0, 0});
    RunSeconds(0.5);
    EXPECT_TRUE(heard.heard.empty());
    scene().time().timeScale = 1;
    Step();
    EXPECT_EQ(heard.heard.size(), 1u);
}

TEST_F(TriggerContactTest, IgnoredLayersHaveNoContactsAndALayerChangeCarriesOnAnOverlap) {
    world().IgnoreContacts(0, 9);
    auto& person = Capsule("person", {0, 1, 0}, true, 9);
    auto& floor = Box("floor", {0, 0, 0}, {4, 0.2f, 4}, 0);
    auto& heard = ProbeOn(person);
    RunSeconds(0.3);
    EXPECT_TRUE(heard.heard.empty()) << "layers 0 and 9 are ignored";

    // Onto a layer that counts while overlapping: as if the pair had been tracked all along.
    floor.gameObject().layer = 9;
    RunSeconds(0.3);
    EXPECT_TRUE(heard.heard.empty());
    person.transform().SetPosition({0, 5, 0});
    Step();
    person.transform().SetPosition({0, 1, 0});
    Step();
    ASSERT_EQ(heard.heard.size(), 1u);
    EXPECT_EQ(heard.heard[0], &floor);
}

TEST_F(TriggerContactTest, PeopleOfOneGroupHaveNoContactsWithEachOtherOrTheirGroup) {
    // A piece with its box and two people in it, both touching each other and the box.
    auto& pieceBox = Box("piece", {0, 1, 0}, {4, 2, 2}, 9);
    Object& piece = pieceBox.gameObject();
    Object& walkers = Place("walkers", {0, 0, 0});
    auto person = [&](const char* name, Object& group, Vec3 at) -> Collider& {
        Object& o = scene().CreateObject(name, &group.transform());
        o.transform().SetPosition(at);
        auto& c = o.AddComponent<platform::CapsuleCollider>();
        c.SetTrigger(true);
        c.groupContacts = false;
        return c;
    };
    Collider& a = person("a", piece, {-0.4f, 1, 0});
    Collider& b = person("b", piece, {0.4f, 1, 0});
    auto& heardA = ProbeOn(a);
    auto& heardB = ProbeOn(b);
    RunSeconds(0.3);
    EXPECT_TRUE(heardA.heard.empty());
    EXPECT_TRUE(heardB.heard.empty());

    // Out of the group while still touching: the contacts carry on, nothing begins.
    a.transform().SetParent(&walkers.transform(), true);
    RunSeconds(0.3);
    EXPECT_TRUE(heardA.heard.empty());
    // Apart and back: now they begin, with b and with the piece.
    a.transform().SetPosition({-0.4f, 6, 0});
    Step();
    a.transform().SetPosition({-0.4f, 1, 0});
    Step();
    EXPECT_EQ(heardA.heard.size(), 2u);
    EXPECT_EQ(heardB.heard.size(), 1u);

    // Into one group again (both walking): no further contacts between them, however they move; b
    // has left the piece, so it meets the piece's box anew.
    b.transform().SetParent(&walkers.transform(), true);
    b.transform().SetPosition({0.4f, 6, 0});
    Step();
    b.transform().SetPosition({0.4f, 1, 0});
    Step();
    EXPECT_EQ(heardA.heard.size(), 2u);
    ASSERT_EQ(heardB.heard.size(), 2u);
    EXPECT_EQ(heardB.heard[1], &pieceBox);
}

// Where contacts begin, for the shapes people and what they brush are made of: a trigger closes in on a
// collider in small steps, and its contact must begin where the two shapes first touch. A box keeps a
// margin of rounding (Bullet's), so its corners and edges count a few hundredths later than sharp ones
// would; faces count exactly.
TEST_F(TriggerContactTest, ContactsBeginWhereRoundShapesAndBoxesFirstTouch) {
    struct Case {
        const char* what;
        enum { Capsule, LyingCapsule, Sphere } mover;
        enum { UprightCapsule, Box, TurnedBox } target;
        Vec3 from, direction;  // the mover's start (from the target's centre) and the way it closes in
        float touchAt;         // distance of the mover's centre from the target's centre at first touch
        float rounding;        // how much later the box's rounded edges may let it count
    };
    const float diagonal = 1 / std::sqrt(3.0f);
    const Case cases[] = {
        {"capsule to capsule, side by side",
         Case::Capsule,
         Case::UprightCapsule,
         {3, 0, 0},
         {-1, 0, 0},
         1.0f,
         0.01f},
        {"capsule to a box's face", Case::Capsule, Case::Box, {0, 0, 3}, {0, 0, -1}, 1.0f, 0.01f},
        {"capsule to a turned box's edge",
         Case::Capsule,
         Case::TurnedBox,
         {3, 0, 0},
         {-1, 0, 0},
         0.5f * std::sqrt(2.0f) + 0.5f,
         0.03f},
        {"lying capsule down onto a box's top",
         Case::LyingCapsule,
         Case::Box,
         {0.3f, 3, 0},
         {0, -1, 0},
         1.5f,
         0.01f},
        {"sphere to a box's corner",
         Case::Sphere,
         Case::Box,
         {3 * diagonal, 3 * diagonal + 0.5f, 3 * diagonal},
         {-diagonal, -diagonal, -diagonal},
         0.5f * std::sqrt(3.0f) + 0.5f,
         0.04f},
        {"sphere to a capsule's cap", Case::Sphere, Case::UprightCapsule, {0, 3, 0}, {0, -1, 0}, 1.5f, 0.01f},
    };
    const Vec3 centre{2, 0.3f, -1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetScene();
        Collider* target = nullptr;
        if (c.target == Case::UprightCapsule) {
            target = &Capsule("target", centre);
        } else {
            // A box of 1 x 2 x 1; the sphere case aims at its upper corner, 0.5 above the centre.
            auto& box = Box("target", centre, {1, 2, 1});
            if (c.target == Case::TurnedBox) box.transform().SetEulerAngles({0, 45, 0});
            target = &box;
        }
        Collider* mover = nullptr;
        if (c.mover == Case::Sphere) {
            mover = &Sphere("mover", centre + c.from, 0.5f, true);
        } else {
            auto& capsule = Capsule("mover", centre + c.from, true);
            if (c.mover == Case::LyingCapsule) capsule.SetDirection(platform::CapsuleCollider::Axis::X);
            mover = &capsule;
        }
        auto& heard = ProbeOn(*mover);
        const Vec3 aim =
            centre +
            (c.mover == Case::Sphere && c.target != Case::UprightCapsule ? Vec3{0, 0.5f, 0} : Vec3{});
        float distance = Vec3::Distance(centre + c.from, aim);
        // Closing in by 0.002 a fixed step, the contact begins at the first step that touches.
        while (heard.heard.empty() && distance > 0) {
            distance -= 0.002f;
            mover->transform().SetPosition(aim - c.direction * distance);
            scene().Frame(0.02);
        }
        ASSERT_EQ(heard.heard.size(), 1u);
        EXPECT_EQ(heard.heard[0], target);
        EXPECT_LE(distance, c.touchAt + 0.002f);
        EXPECT_GE(distance, c.touchAt - c.rounding - 0.002f);
    }
}

}  // namespace
