#pragma once
// A scene drawn by a real Renderer into an offscreen GL context (Mesa's software rasteriser on a
// machine with no GPU). Tests skip, saying why, only when no such context can be made here.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/window/OffscreenContext.h"
#include "support/SceneFixture.h"

namespace testing_support {

class OffscreenFixture : public SceneFixture {
protected:
    static constexpr int kWidth = 200, kHeight = 200;

    void SetUp() override {
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        input().SetScreenSize(kWidth, kHeight);
        renderer_ = &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
        ASSERT_TRUE(renderer_->ok());
    }
    void TearDown() override {
        scene_.reset();  // the renderer's GL objects go while the context is still there
        context_.reset();
    }

    /// A camera straight above the origin: world x to the right, world z up the picture, 20 pixels
    /// per unit, so world (x, z) is at pixel (100 + 20 x, 100 - 20 z) counted from the top left.
    platform::Camera& TopCamera(platform::Color background = {0, 0, 0, 1}, int depth = 0) {
        auto& o = scene().CreateObject("camera");
        o.tag = "MainCamera";
        o.transform().SetPosition({0, 10, 0});
        o.transform().SetRotation(platform::Quat::Euler(90, 0, 0));
        auto& c = o.AddComponent<platform::Camera>();
        c.orthographicSize = 5;
        c.backgroundColor = background;
        c.depth = depth;
        return c;
    }
    static int PixelX(float worldX) { return static_cast<int>(100 + 20 * worldX); }
    static int PixelY(float worldZ) { return static_cast<int>(100 - 20 * worldZ); }

    platform::Image Draw() {
        Step();
        return renderer_->ReadPixels();
    }

    platform::Renderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
};

}  // namespace testing_support
