// World <-> screen conversions and rays for both camera kinds.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace {

using platform::Camera;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

class CameraTest : public testing_support::SceneFixture {
protected:
    // The tag is what lets Camera::main find this camera. The 70 degree pitch and off-centre
    // position make the conversions go through a real rotation and translation; tests that need
    // simple numbers reset both.
    Camera& MakeCamera(bool ortho) {
        auto& o = scene().CreateObject("cam");
        o.tag = "MainCamera";
        o.transform().SetPosition({2, 10, -4});
        o.transform().SetRotation(Quat::Euler(70, 0, 0));
        auto& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        c.orthographicSize = 16;
        return c;
    }
};

TEST_F(CameraTest, WorldToScreenRoundTripsForBothKinds) {
    for (bool ortho : {true, false}) {
        ResetScene();
        Camera& cam = MakeCamera(ortho);
        for (Vec3 p : {Vec3{0, 0, 10}, Vec3{7.15f, 0.1f, 13}, Vec3{-5, 1, 4}}) {
            // The z of a screen point is its depth in front of the camera, so the whole vector has
            // to be handed back: x and y alone would fix a line, not a point.
            Vec3 s = cam.WorldToScreenPoint(p);
            Vec3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(back.x, p.x, 1e-3) << (ortho ? "ortho" : "persp");
            EXPECT_NEAR(back.y, p.y, 1e-3);
            EXPECT_NEAR(back.z, p.z, 1e-3);
        }
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& cam = MakeCamera(true);
    cam.transform().SetRotation(Quat::Identity());
    cam.transform().SetPosition({0, 0, 0});
    // Size 16 shows y from -16 to 16, so a point at 16 lands on the top edge, 960, of a 540 x 960
    // screen, and x = 0 lands in the middle, 270. z stays the distance of 5.
    Vec3 top = cam.WorldToScreenPoint({0, 16, 5});
    EXPECT_NEAR(top.y, 960, 1e-2);
    EXPECT_NEAR(top.x, 270, 1e-2);
    EXPECT_NEAR(top.z, 5, 1e-4);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughTheWorldPointShownThere) {
    for (bool ortho : {true, false}) {
        ResetScene();
        Camera& cam = MakeCamera(ortho);
        Vec3 target{3, 0, 12};
        Vec3 s = cam.WorldToScreenPoint(target);
        platform::Ray ray = cam.ScreenPointToRay({s.x, s.y});
        Vec3 toTarget = target - ray.origin;
        // The projection onto the ray gives the ray's nearest point to the target; that point
        // equals the target only if the ray passes through it. A positive value puts the target
        // ahead of the origin. This needs a unit direction, which is checked last.
        float along = Vec3::Dot(toTarget, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR((ray.GetPoint(along) - target).Length(), 0, 1e-3) << (ortho ? "ortho" : "persp");
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5);
    }
}

// A view made for 9:16 on a 9:20 screen shows the same width and more height; wider screens are left
// alone. Conversions agree with what is drawn, for both kinds and with the lens shifted.
TEST_F(CameraTest, NarrowScreensKeepTheWidthOfTheAspectTheViewIsFittedTo) {
    for (bool ortho : {true, false}) {
        ResetScene();
        Camera& cam = MakeCamera(ortho);
        cam.transform().SetPosition({0, 0, 0});
        cam.transform().SetRotation(Quat::Identity());
        cam.fitWidthAspect = 9.0f / 16.0f;
        // The right edge at 9:16: 9 units out for size 16; for 60 degrees, 10 tan 30 x 9/16 at 10 units.
        const Vec3 edge{ortho ? 9.0f : 10 * std::tan(30 * 3.14159265f / 180) * 9 / 16, 0, 10};
        input().SetScreenSize(1080, 1920);
        const float atReference = cam.WorldToScreenPoint(edge).x;
        input().SetScreenSize(1080, 2400);
        EXPECT_NEAR(cam.WorldToScreenPoint(edge).x, atReference, 0.5f) << (ortho ? "ortho" : "persp");
        // The fitted aspect over the screen's own: 0.5625 / 0.45 = 1.25.
        EXPECT_NEAR(cam.widening(), 1.25f, 1e-5);
        input().SetScreenSize(1080, 1440);  // 3:4, wider than 9:16: no widening
        // Here the ratio would be 0.5625 / 0.75 = 0.75, and it is held at 1 instead of narrowing
        // the view.
        EXPECT_EQ(cam.widening(), 1.0f);

        // Back to the tall screen, so that widening and lens shift act together in the same
        // conversions.
        input().SetScreenSize(1080, 2400);
        cam.lensShift = {0.1f, -0.25f};
        Vec3 p{2, 3, 10};
        Vec3 s = cam.WorldToScreenPoint(p);
        Vec3 back = cam.ScreenToWorldPoint(s);
        EXPECT_NEAR((back - p).Length(), 0, 1e-3);
        // The drawing matrix puts the point where the conversions say it is.
        Vec3 ndc = cam.viewProjection().MultiplyPoint(p);
        // Drawing coordinates run from -1 to 1, so adding 1 and scaling by half the screen, 540 by
        // 1200, gives pixels with y counted upwards.
        EXPECT_NEAR((ndc.x + 1) * 540, s.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1) * 1200, s.y, 0.05f);
    }
}

TEST_F(CameraTest, ALensShiftSlidesThePictureWithoutMovingTheCamera) {
    Camera& cam = MakeCamera(true);
    cam.transform().SetPosition({0, 0, 0});
    cam.transform().SetRotation(Quat::Identity());
    cam.lensShift = {0, -0.25f};  // a quarter of the half height more below the middle
    // The shift is in half heights: 0.25 x 480 = 120 pixels, and the picture moves up as the view
    // slides down.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 5}).y, 480 + 120, 1e-2);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, -20, 5}).y, 0, 1e-2) << "the bottom edge now shows y = -20";
    EXPECT_EQ(cam.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMain) {
    // An enabled camera without the tag, which must not be picked even when it is the only one.
    auto& other = scene().CreateObject("other").AddComponent<Camera>();
    (void)other;
    EXPECT_EQ(Camera::main(scene()), nullptr);
    Camera& cam = MakeCamera(true);
    EXPECT_EQ(Camera::main(scene()), &cam);
    // The tag stays on the object, so a null result shows that being enabled counts as well, with
    // no falling back to the other camera.
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
}

}  // namespace
