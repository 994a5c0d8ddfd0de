#pragma once
// The scene's drawing, as an engine system: in the frame's drawing phase it draws every enabled camera
// in ascending depth (see WorldPass), then the interface's draw list on top (see UiPass), into a 4x
// multisampled buffer the size of the screen (Input's screen size), which it resolves into the output:
// the window's back buffer (the window shows it when it swaps) or, offscreen, a buffer of its own that
// ReadPixels reads. In a window wider than the game's screen the frame goes in a column (see
// SetWindowArea) and the renderer paints the side bars beside it. While an opaque rectangle of the
// interface fills the screen (the loading screen), the 3D scene under it is drawn only now and then.
//
// It needs an OpenGL 3.3 core (or GLES 3.0) context current on the main thread for its whole life: make
// it after the Window or OffscreenContext, and destroy it (with its scene) before them. When the
// shaders do not build it logs why, ok() is false and it draws nothing; the game runs on.

#include <memory>

#include "platform/render/Camera.h"  // Color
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

    /// What fills a window beside the game's column: `fill`, with an `edge` stripe `edgeWidth` pixels
    /// wide along the column's sides.
    struct SideBars {
        Color fill = Color::Bytes(20, 24, 30);
        Color edge = Color::Bytes(20, 24, 30);
        int edgeWidth = 0;
    };
    SideBars sideBars;
    /// Window output: the drawable is `windowWidth` x `windowHeight` pixels and the game's screen starts
    /// `left` pixels from its left edge. Until it is called the frame fills the window from the left.
    void SetWindowArea(int windowWidth, int windowHeight, int left);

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
    void PaintSideBars(int width, int height) const;

    Scene& scene_;
    Output output_;
    std::unique_ptr<Passes> passes_;
    int windowWidth_ = 0, windowHeight_ = 0, left_ = 0;
    int lastDrawCalls_ = 0;
    long framesDrawn_ = 0;
    long coveredFrames_ = 0;  ///< frames in a row whose interface covered the whole screen
};

}  // namespace platform
