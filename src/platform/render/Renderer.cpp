#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/FrameTarget.h"
#include "platform/render/UiPass.h"
#include "platform/render/WorldPass.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiDrawList.h"

namespace platform {

namespace {

// Behind a cover the 3D scene is drawn only every this many frames: often enough that its shaders are
// built and its meshes uploaded before the cover goes, so the first frame without it costs no more than
// any other; rarely enough that the frames behind it cost little more than the cover itself.
constexpr long kCoveredWorldEvery = 8;

// True when one opaque, unrotated, unclipped rectangle of the interface fills the whole screen (the
// loading screen's background): nothing drawn before it shows.
bool CoversTheScreen(const std::vector<UiDrawCommand>& commands, int width, int height) {
    for (const UiDrawCommand& c : commands)
        if (c.shape == UiShape::Rect && c.color.a >= 1 && !c.clip && !c.shadow && c.rotationDegrees == 0 &&
            c.min.x <= 0 && c.min.y <= 0 && c.max.x >= static_cast<float>(width) &&
            c.max.y >= static_cast<float>(height))
            return true;
    return false;
}

}  // namespace

struct Renderer::Passes {
    FrameTarget target;
    WorldPass world;
    UiPass ui;
    bool ok = false;
};

Renderer::Renderer(Scene& scene, Output output)
    : scene_(scene), output_(output), passes_(std::make_unique<Passes>()) {
    // The version is major times ten plus minor, so 3.3 reads as 33. Returning here leaves ok
    // false and both passes without their Init.
    if (epoxy_is_desktop_gl() ? epoxy_gl_version() < 33 : epoxy_gl_version() < 30) {
        Log::Error("the GL context is version {}, drawing needs 3.3 (or GLES 3.0); nothing is drawn",
                   epoxy_gl_version());
        return;
    }
    passes_->ok = passes_->world.Init() && passes_->ui.Init();
    if (passes_->ok)
        Log::Info("drawing with {} ({}), font {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)), passes_->ui.atlas().fontPath());
}

Renderer::~Renderer() = default;

bool Renderer::ok() const { return passes_->ok; }
int Renderer::lastInstances() const { return passes_->world.lastInstances(); }

void Renderer::Draw() {
    if (!enabled || !passes_->ok) return;
    const int width = scene_.input().screenWidth, height = scene_.input().screenHeight;
    if (!passes_->target.Prepare(width, height, output_ == Output::Offscreen)) return;
    int drawCalls = 0;
    passes_->target.Bind();
    const UiDrawList* list = scene_.GetSystem<UiDrawList>();
    coveredFrames_ = list && CoversTheScreen(list->commands, width, height) ? coveredFrames_ + 1 : 0;
    if (coveredFrames_ == 0 || coveredFrames_ % kCoveredWorldEvery == 0) {
        passes_->world.Draw(scene_, drawCalls);
    } else {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (list) passes_->ui.Draw(list->commands, width, height, drawCalls);
    if (output_ == Output::Window) PaintSideBars(width, height);
    passes_->target.Resolve(output_ == Output::Window ? left_ : 0);
    lastDrawCalls_ = drawCalls;
    ++framesDrawn_;
}

void Renderer::SetWindowArea(int windowWidth, int windowHeight, int left) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    left_ = left;
}

// Cleared rectangles, no shader: the bars are plain, and painted before the frame goes between them.
void Renderer::PaintSideBars(int width, int height) const {
    // Before SetWindowArea is called the window width is 0, so no bars are painted.
    if (windowWidth_ <= width) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    auto paint = [](int x0, int x1, int h, const Color& c) {
        if (x1 <= x0) return;
        // glClear respects the scissor box, which is what limits the clear to one bar.
        glScissor(x0, 0, x1 - x0, h);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    const int h = std::max(height, windowHeight_), right = left_ + width;
    const int edge = std::max(0, sideBars.edgeWidth);
    paint(0, left_, h, sideBars.fill);
    paint(right, windowWidth_, h, sideBars.fill);
    // The stripes go over the fill, so they must come after it. With left 300, width 400, window
    // 1000 and edge 4, the fills cover 0-300 and 700-1000 and the stripes 296-300 and 700-704.
    paint(std::max(0, left_ - edge), left_, h, sideBars.edge);
    paint(right, std::min(windowWidth_, right + edge), h, sideBars.edge);
    // Left on, the scissor would clip later clears and draws to the last stripe.
    glDisable(GL_SCISSOR_TEST);
}

Image Renderer::ReadPixels() const {
    if (!passes_->ok || framesDrawn_ == 0) return {};
    return passes_->target.Read();
}

}  // namespace platform
