#pragma once
// An OpenGL context with no window on screen, for pictures drawn by a headless run and by tests. It
// uses SDL's offscreen video driver (EGL; Mesa's software rasteriser where there is no GPU), so it
// works with no display and no GPU. The Renderer draws into frame buffers of its own, so the size
// of the context's own surface does not matter. Main thread only; one at a time per process.

#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class OffscreenContext {
public:
    /// A current context, or nullptr with `why` telling what failed (no EGL, no GL 3.3...).
    static std::unique_ptr<OffscreenContext> Create(std::string* why = nullptr);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    /// The driver's name for the renderer ("llvmpipe ...").
    std::string rendererName() const;

private:
    OffscreenContext() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace platform
