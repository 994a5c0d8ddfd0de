#pragma once
// Keeps pictures of moments a test stages, drawn by the real renderer offscreen, when the environment
// variable BOARDING_SCREEN_PICTURES names a folder (scripts/pictures sets it); otherwise it draws
// nothing. Only the frames kept are drawn. Destroy it after the scene it draws.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenContext.h"

namespace testing_support {

/// Saves a picture the test drew anyway as NAME.png in the folder BOARDING_SCREEN_PICTURES names, when
/// it names one; `picture` is handed back, for the test to read.
inline platform::Image KeepIfAsked(platform::Image picture, const std::string& name) {
    if (const char* folder = std::getenv("BOARDING_SCREEN_PICTURES")) {
        std::filesystem::create_directories(folder);
        picture.SavePng((std::filesystem::path(folder) / (name + ".png")).string());
    }
    return picture;
}

class PictureKeeper {
public:
    explicit PictureKeeper(platform::Scene& scene) {
        const char* folder = std::getenv("BOARDING_SCREEN_PICTURES");
        if (!folder) return;
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) return;
        renderer_ = &scene.AddSystem<platform::Renderer>(scene, platform::Renderer::Output::Offscreen);
        renderer_->enabled = false;
    }

    /// Draws the next frame with `step` and keeps it as NAME.png.
    template <typename StepFn>
    void Keep(const std::string& name, StepFn step) {
        if (!renderer_) return;
        renderer_->enabled = true;
        step();
        renderer_->enabled = false;
        KeepIfAsked(renderer_->ReadPixels(), name);
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
};

}  // namespace testing_support
