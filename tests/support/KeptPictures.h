#pragma once
// Pictures of moments a test stages, kept when BOARDING_SCREEN_PICTURES names a folder: the scene gets
// an offscreen renderer that draws only the frames kept. Without the variable (or without an offscreen
// context) nothing is drawn and Keep does nothing.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenContext.h"

namespace testing_support {

class KeptPictures {
public:
    /// Call once the scene is assembled.
    void Attach(platform::Scene& scene) {
        const char* folder = std::getenv("BOARDING_SCREEN_PICTURES");
        if (!folder) return;
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) return;
        renderer_ = &scene.AddSystem<platform::Renderer>(scene, platform::Renderer::Output::Offscreen);
        renderer_->enabled = false;
        folder_ = folder;
    }
    /// Draws the next frame (`step` runs it) and saves it as NAME.png in the folder.
    template <typename Step>
    void Keep(const std::string& name, Step&& step) {
        if (!renderer_) return;
        renderer_->enabled = true;
        step();
        renderer_->enabled = false;
        std::filesystem::create_directories(folder_);
        renderer_->ReadPixels().SavePng((std::filesystem::path(folder_) / (name + ".png")).string());
    }
    /// After the scene has gone: its GL objects go while the context is still there.
    void Release() {
        renderer_ = nullptr;
        context_.reset();
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
    std::string folder_;
};

}  // namespace testing_support
