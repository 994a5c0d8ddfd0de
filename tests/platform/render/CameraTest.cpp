// World <-> screen conversions and rays for both camera kinds.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "support/SceneFixture.h"

namespace {

using platform::Camera;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

class CameraTest : public testing_support::SceneFixture {
protected:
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
        float along = Vec3::Dot(toTarget, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_NEAR((ray.GetPoint(along) - target).Length(), 0, 1e-3) << (ortho ? "ortho" : "persp");
        EXPECT_NEAR(ray.direction.Length(), 1, 1e-5);
    }
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMain) {
    auto& other = scene().CreateObject("other").AddComponent<Camera>();
    (void)other;
    EXPECT_EQ(Camera::main(scene()), nullptr);
    Camera& cam = MakeCamera(true);
    EXPECT_EQ(Camera::main(scene()), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(scene()), nullptr);
}

}  // namespace
