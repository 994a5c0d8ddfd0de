// Pointer picking through the real frame loop: injected mouse input, an orthographic main camera
// looking down on the colliders, and probes that write down what they hear, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColliderScene.h"
#include "platform/render/Camera.h"

namespace {

using platform::Object;
using platform::Vec2;
using platform::Vec3;

struct PointerProbe : platform::Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void OnPointerDown() override { log->push_back(id + ".down"); }
    void OnPointerDrag() override { log->push_back(id + ".drag"); }
    void OnPointerUp() override { log->push_back(id + ".up"); }
};

class PointerPickingTest : public testing_support::ColliderScene {
protected:
    void SetUp() override {
        Object& o = Place("camera", {0, 10, 0});
        o.tag = "MainCamera";
        o.transform().SetEulerAngles({90, 0, 0});  // looking straight down, screen up = +z
        camera = &o.AddComponent<platform::Camera>();
        camera->orthographicSize = 5;
    }
    Object& Pickable(const std::string& name, Vec3 position, int layer = 0, bool trigger = false) {
        auto& box = Box(name, position, {1, 1, 1}, layer);
        box.SetTrigger(trigger);
        auto& probe = box.gameObject().AddComponent<PointerProbe>();
        probe.log = &log;
        probe.id = name;
        return box.gameObject();
    }
    Vec2 ScreenOf(Vec3 world) const {
        Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// One frame; what the probes heard during it.
    std::vector<std::string> Frame() {
        log.clear();
        Step();
        return log;
    }
    using Heard = std::vector<std::string>;

    platform::Camera* camera = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerPickingTest, PressDragAndReleaseGoToThePressedObjectWhereverThePointerGoes) {
    Pickable("piece", {1, 0, 1});
    Pickable("other", {-2, 0, -2});

    input().InjectMouseMove(ScreenOf({1, 0, 1}));
    input().InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Heard{"piece.down"});  // the press frame has no drag
    EXPECT_EQ(Frame(), Heard{"piece.drag"});
    // Off the piece, over the other object, and off everything: still the piece's drag.
    input().InjectMouseMove(ScreenOf({-2, 0, -2}));
    EXPECT_EQ(Frame(), Heard{"piece.drag"});
    input().InjectMouseMove({5, 5});
    EXPECT_EQ(Frame(), Heard{"piece.drag"});
    input().InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Heard{"piece.up"});
    EXPECT_EQ(Frame(), Heard{});

    // A press beside everything reaches nobody, and its release neither.
    input().InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Heard{});
    input().InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Heard{});
}

TEST_F(PointerPickingTest, ThePressGoesToTheNearestSolidColliderPastTriggersAndIgnoredLayers) {
    // Stacked under the pointer, top (nearest the camera) first.
    Pickable("trigger", {0, 4, 0}, 0, true);
    Pickable("ignored", {0, 3, 0}, platform::PhysicsWorld::kIgnoreRaycastLayer);
    Pickable("top", {0, 2, 0});
    Pickable("bottom", {0, 0, 0});

    input().InjectMouseMove(ScreenOf({0, 0, 0}));
    input().InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Heard{"top.down"});
    input().InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Heard{"top.up"});
}

TEST_F(PointerPickingTest, PressesThatReachNobody) {
    struct Case {
        const char* what;
        int layer;
        bool trigger;
        bool overInterface;
        bool withCamera;
    };
    const Case cases[] = {
        {"a trigger only", 0, true, false, true},
        {"the ignored layer only", platform::PhysicsWorld::kIgnoreRaycastLayer, false, false, true},
        {"over the interface", 0, false, true, true},
        {"no main camera", 0, false, false, false},
    };
    for (const Case& c : cases) {
        ResetScene();
        SetUp();
        Pickable("target", {0, 0, 0}, c.layer, c.trigger);
        if (!c.withCamera) camera->gameObject().tag = "Untagged";
        input().pointerOverInterface = c.overInterface;
        input().InjectMouseMove({270, 480});  // the middle of the screen, right over the target
        input().InjectMouseButton(0, true);
        EXPECT_EQ(Frame(), Heard{}) << c.what;
        EXPECT_EQ(Frame(), Heard{}) << c.what;
        input().InjectMouseButton(0, false);
        EXPECT_EQ(Frame(), Heard{}) << c.what;
    }
}

TEST_F(PointerPickingTest, APressedObjectDestroyedWhileHeldHearsNothingMore) {
    Object& piece = Pickable("piece", {0, 0, 0});
    Pickable("other", {0, -2, 0});  // under the piece: a later press goes here
    input().InjectMouseMove({270, 480});
    input().InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Heard{"piece.down"});
    scene().Destroy(piece);
    EXPECT_EQ(Frame(), Heard{"piece.drag"});  // destruction takes effect at the end of the frame
    EXPECT_EQ(Frame(), Heard{});
    input().InjectMouseButton(0, false);
    EXPECT_EQ(Frame(), Heard{});
    input().InjectMouseButton(0, true);
    EXPECT_EQ(Frame(), Heard{"other.down"});
}

}  // namespace
