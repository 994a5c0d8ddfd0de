// The gameplay camera's controller on the real frame loop with injected touches, mouse and wheel:
// pan, pinch and wheel zoom, the bounds that shrink as the view widens, the pinned height, and a held
// piece that blocks pan and pinch but not the wheel.
#include <gtest/gtest.h>

#include "content/input/CameraRig.h"
#include "core/GameManager.h"
#include "input/CameraController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using platform::Vec2;
using platform::Vec3;

class CameraControl : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        gm = &scene().CreateObject("GameManager").AddComponent<game::GameManager>();
        platform::Object& o = scene().CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform().SetPosition({0, 10, 0});
        o.transform().SetEulerAngles({70, 0, 0});
        cam = &o.AddComponent<platform::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 16;
        content::AddCameraController(o);
        Step();
    }

    /// Puts the camera somewhere and zooms it without the controller's say.
    void Place(Vec3 at, float size) {
        cam->transform().SetPosition(at);
        cam->orthographicSize = size;
    }
    Vec3 Position() const { return cam->transform().position(); }
    float Size() const { return cam->orthographicSize; }
    /// World units per screen pixel at the current size.
    float WorldPerPixel() const { return 2 * Size() / 1920.0f; }

    /// Two fingers down at a and b, then moved to a2 and b2 in one frame.
    void TwoFingers(Vec2 a, Vec2 b, Vec2 a2, Vec2 b2) {
        input().InjectTouchDown(0, a);
        input().InjectTouchDown(1, b);
        Step();
        input().InjectTouchMove(0, a2);
        input().InjectTouchMove(1, b2);
        Step();
    }
    void LiftAll(Vec2 a, Vec2 b) {
        input().InjectTouchUp(0, a);
        input().InjectTouchUp(1, b);
        Step();
    }

    game::GameManager* gm = nullptr;
    platform::Camera* cam = nullptr;
};

TEST_F(CameraControl, OneFingerOrTheLeftButtonDragsTheViewWithTheAnchoredPointUnderIt) {
    for (bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "finger");
        Place({0, 10, 0}, 13);
        Step();
        Vec2 from{540, 960}, to{640, 960};
        if (mouse) {
            input().InjectMouseMove(from);
            input().InjectMouseButton(0, true);
        } else {
            input().InjectTouchDown(0, from);
        }
        Step();
        EXPECT_FLOAT_EQ(Position().x, 0) << "a press alone does not move the view";
        mouse ? input().InjectMouseMove(to) : input().InjectTouchMove(0, to);
        Step();
        // The view goes the other way, by as much world as the pointer crossed.
        EXPECT_NEAR(Position().x, -100 * WorldPerPixel(), 1e-3f);
        EXPECT_FLOAT_EQ(Position().y, 10);
        EXPECT_NEAR(Position().z, 0, 1e-4f);
        Step(3);  // resting: the anchor stays under the pointer
        EXPECT_NEAR(Position().x, -100 * WorldPerPixel(), 1e-3f);
        if (mouse)
            input().InjectMouseButton(0, false);
        else
            input().InjectTouchUp(0, to);
        Step();
    }
}

TEST_F(CameraControl, TwoFingersOnlyZoomAndNeverPan) {
    Place({0, 10, 0}, 13);
    Step();
    // Both fingers slide the same way: the distance between them stays, so nothing changes at all.
    TwoFingers({340, 700}, {740, 700}, {440, 800}, {840, 800});
    EXPECT_FLOAT_EQ(Size(), 13);
    EXPECT_FLOAT_EQ(Position().x, 0);
    EXPECT_FLOAT_EQ(Position().z, 0);
    // Spreading them zooms in, still without a pan.
    input().InjectTouchMove(0, {390, 800});
    input().InjectTouchMove(1, {890, 800});
    Step();
    EXPECT_NEAR(Size(), 12, 1e-4f);
    EXPECT_FLOAT_EQ(Position().x, 0);
    EXPECT_FLOAT_EQ(Position().z, 0);
}

TEST_F(CameraControl, PinchingChangesTheSizeByOnePerHundredPixelsWithinTenToSixteen) {
    struct Case {
        float change;  // pixels of finger distance
        float size;
    };
    const Case cases[] = {{100, 12}, {-100, 14}, {1000, 10}, {-1000, 16}};
    const Vec2 a{540, 360}, b{540, 1560};  // 1200 pixels apart
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Place({0, 10, 0}, 13);
        Step();
        Vec2 a2 = a - Vec2{0, c.change / 2}, b2 = b + Vec2{0, c.change / 2};
        TwoFingers(a, b, a2, b2);
        EXPECT_NEAR(Size(), c.size, 1e-4f);
        LiftAll(a2, b2);
    }
}

TEST_F(CameraControl, AHeldPieceBlocksPanAndPinchButNotTheWheelOrTheBounds) {
    // At home already, so the way home of the pick-up moves nothing.
    Place({0, 10, 0}, 16);
    Step();
    gm->isDrag = true;
    input().InjectTouchDown(0, {540, 960});
    Step();
    input().InjectTouchMove(0, {700, 1100});
    Step();
    EXPECT_FLOAT_EQ(Position().x, 0) << "no pan";
    EXPECT_FLOAT_EQ(Position().z, 0);
    input().InjectTouchUp(0, {700, 1100});
    Step();

    TwoFingers({540, 360}, {540, 1560}, {540, 160}, {540, 1760});
    EXPECT_FLOAT_EQ(Size(), 16) << "no pinch";
    LiftAll({540, 160}, {540, 1760});

    RunSeconds(0.5);
    Place({8, 10, 0}, 10);
    input().InjectWheel(-100);  // far out
    Step();
    EXPECT_FLOAT_EQ(Size(), 16) << "the wheel still zooms";
    EXPECT_FLOAT_EQ(Position().x, 2) << "and the bounds still hold";
    input().InjectWheel(20);
    Step();
    EXPECT_NEAR(Size(), 14, 1e-4f) << "one notch in is a tenth";
}

TEST_F(CameraControl, ZoomingOutPullsTheViewInsideTheSmallerRectangleInTheSameFrame) {
    Place({8, 10, 6}, 10);
    Step();
    ASSERT_FLOAT_EQ(Position().x, 8) << "inside the widest rectangle at size 10";
    input().InjectWheel(-60);
    Step();
    EXPECT_FLOAT_EQ(Size(), 16);
    EXPECT_FLOAT_EQ(Position().x, 2);
    EXPECT_FLOAT_EQ(Position().z, 0);
}

TEST_F(CameraControl, TheBoundsAtBothZoomLimits) {
    struct Case {
        float size;
        float xMin, xMax, zMin, zMax;
    };
    const Case cases[] = {{10, -8, 8, -11, 6}, {16, -2, 2, -5, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Place({-100, 10, -100}, c.size);
        Step();
        EXPECT_FLOAT_EQ(Position().x, c.xMin);
        EXPECT_FLOAT_EQ(Position().z, c.zMin);
        Place({100, 10, 100}, c.size);
        Step();
        EXPECT_FLOAT_EQ(Position().x, c.xMax);
        EXPECT_FLOAT_EQ(Position().z, c.zMax);
    }
}

TEST_F(CameraControl, TheHeightIsTenAfterEveryFrameWhateverTheInput) {
    Place({0, 13, 0}, 16);  // where the stage start puts the camera
    auto expectTen = [this](const char* after) { EXPECT_FLOAT_EQ(Position().y, 10) << after; };
    Step();
    expectTen("an idle frame");
    Place({0, 10, 0}, 13);
    input().InjectTouchDown(0, {540, 960});
    Step();
    expectTen("a press");
    input().InjectTouchMove(0, {540, 1200});  // a vertical pan moves the view along its own slope
    Step();
    expectTen("a pan");
    input().InjectTouchDown(1, {540, 300});
    Step();
    input().InjectTouchMove(1, {540, 100});
    Step();
    expectTen("a pinch");
    input().InjectTouchUp(0, {540, 1200});
    input().InjectTouchUp(1, {540, 100});
    input().InjectWheel(3);
    Step();
    expectTen("the wheel");
}

TEST_F(CameraControl, AfterAPinchTheFingerLeftDownDoesNotYankTheView) {
    Place({0, 10, 0}, 13);
    Step();
    TwoFingers({540, 360}, {540, 1560}, {540, 300}, {540, 1620});
    Vec3 afterPinch = Position();
    input().InjectTouchUp(1, {540, 1620});
    Step();
    input().InjectTouchMove(0, {600, 320});
    Step();
    EXPECT_FLOAT_EQ(Position().x, afterPinch.x);
    EXPECT_FLOAT_EQ(Position().z, afterPinch.z);
    input().InjectTouchUp(0, {600, 320});
    Step();
    // A fresh press pans again.
    input().InjectTouchDown(0, {540, 960});
    Step();
    input().InjectTouchMove(0, {440, 960});
    Step();
    EXPECT_NEAR(Position().x, afterPinch.x + 100 * WorldPerPixel(), 1e-3f);
}

}  // namespace
