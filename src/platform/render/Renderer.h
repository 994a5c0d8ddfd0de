#pragma once
// The scene's drawing, as an engine system: in the frame's drawing phase it draws every enabled camera
// in ascending depth (see WorldPass), then the interface's draw list on top (see UiPass), into a 4x
// multisampled buffer the size of the screen (Input's screen size), which it resolves into the output:
// the window's back buffer (the window shows it when it swaps) or, offscreen, a buffer of its own that
// ReadPixels reads.
//
// It needs an OpenGL 3.3 core (or GLES 3.0) context current on the main thread for its whole life: make
// it after the Window or OffscreenContext, and destroy it (with its scene) before them. When the
// shaders do not build it logs why, ok() is false and it draws nothing; the game runs on.

#include <memory>

#include "platform/render/Image.h"
#include "platform/scene/System.h"

namespace platform {

class Scene;

class Renderer : public System {
public:
    enum class Output {
        Window,     ///< the current context's default frame buffer
        Offscreen,  ///< a frame buffer of the renderer's own
    };

    Renderer(Scene& scene, Output output);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void Draw() override;

    /// False: the drawing phase draws nothing (a screenshot run skips the frames it does not keep).
    bool enabled = true;
    bool ok() const;
    /// GL draw calls of the latest frame drawn (3D and interface).
    int lastDrawCalls() const { return lastDrawCalls_; }
    /// Mesh and shadow instances of the latest frame drawn.
    int lastInstances() const;
    /// Frames drawn since the renderer was made.
    long framesDrawn() const { return framesDrawn_; }
    /// The latest frame drawn, top row first; empty before the first. Windowed, call it before the
    /// window swaps.
    Image ReadPixels() const;

private:
    struct Passes;

    Scene& scene_;
    Output output_;
    std::unique_ptr<Passes> passes_;
    int lastDrawCalls_ = 0;
    long framesDrawn_ = 0;
};

}  // namespace platform
