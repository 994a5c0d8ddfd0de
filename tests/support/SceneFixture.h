#pragma once
// A scene run on the virtual clock (every frame 1/30 s), for tests that drive the real frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/input/Input.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Scene.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30.0;

    platform::Scene& scene() { return *scene_; }
    platform::Input& input() { return scene_->input(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene_->Frame(kFrame);
    }
    /// Steps frames until `done` holds; false when it still does not after `maxSeconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    void RunSeconds(double seconds) { Step(static_cast<int>(seconds / kFrame + 0.5)); }
    /// A tap with the pointer: over the point, down, up, then two frames for what the click set off.
    void TapAt(platform::Vec2 at) {
        input().InjectMouseMove(at);
        Step();
        input().InjectMouseButton(0, true);
        Step();
        input().InjectMouseButton(0, false);
        Step(2);
    }

    void ResetScene(unsigned seed = 0) {
        scene_.reset();
        scene_ = std::make_unique<platform::Scene>(seed);
    }

    std::unique_ptr<platform::Scene> scene_ = std::make_unique<platform::Scene>(0);
};

}  // namespace testing_support
