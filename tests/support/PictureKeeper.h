#pragma once
// Keeps pictures of moments a test stages, drawn by the real renderer offscreen, when the environment
// variable BOARDING_SCREEN_PICTURES names a folder (scripts/pictures sets it); otherwise it draws
// nothing. Only the frames kept are drawn. Destroy it after the scene it draws.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenContext.h"

namespace testing_support {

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
        folder_ = folder;
    }

    /// Draws the next frame with `step` and keeps it as NAME.png.
    template <typename StepFn>
    void Keep(const std::string& name, StepFn step) {
        if (!renderer_) return;
        renderer_->enabled = true;
        step();
        renderer_->enabled = false;
        std::filesystem::create_directories(folder_);
        renderer_->ReadPixels().SavePng((std::filesystem::path(folder_) / (name + ".png")).string());
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
    std::string folder_;
};

}  // namespace testing_support
