/*
 * Draws a frame into multisampled storage, averages it down to ordinary pixels in the output and
 * can read those pixels back. For each frame the order is Prepare, Bind, the drawing itself,
 * Resolve and then, if a picture is wanted, Read. Resolve and Read share `left_` and `outputFbo_`,
 * so Read finds the frame where the last Resolve put it.
 */
#include "platform/render/FrameTarget.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr int kWantedSamples = 4;

// Judges whatever is bound to GL_FRAMEBUFFER, so the caller binds and attaches first.
bool Complete(const char* what) {
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("the {} frame buffer is incomplete (status 0x{:x})", what, status);
    return false;
}

/// A single-sampled colour buffer of its own frame buffer, left bound; false (one log line) when the
/// driver refuses it.
bool MakePlainBuffer(GLenum format, int width, int height, unsigned& fbo, unsigned& color, const char* what) {
    // The new names reach the caller even when the check below fails; deleting them is the
    // caller's job.
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    return Complete(what);
}

}  // namespace

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    // GL ignores the name 0 when deleting, so this also works on a half-built target or an empty
    // one.
    GLuint fbos[] = {msaaFbo_, outputFbo_, placeFbo_};
    GLuint rbos[] = {msaaColor_, msaaDepth_, outputColor_, placeColor_};
    glDeleteFramebuffers(3, fbos);
    glDeleteRenderbuffers(4, rbos);
    msaaFbo_ = msaaColor_ = msaaDepth_ = outputFbo_ = outputColor_ = placeFbo_ = placeColor_ = 0;
    width_ = height_ = 0;
    placeRefused_ = false;
}

bool FrameTarget::Prepare(int width, int height, bool ownOutput) {
    // Release leaves the size at 0 x 0, so without the `msaaFbo_` test a request for 0 x 0 could
    // pass as ready.
    if (width == width_ && height == height_ && ownOutput == ownOutput_ && msaaFbo_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver maximum of 2 gives 2 samples, 8 gives 4, and 0 still gives 1.
    samples_ = std::clamp(kWantedSamples, 1, std::max(1, maxSamples));

    glGenFramebuffers(1, &msaaFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
#ifdef __EMSCRIPTEN__
    // WebGL resolves multisampled pixels only into the same format, and the page's canvas has no alpha.
    const GLenum colorFormat = ownOutput ? GL_RGBA8 : GL_RGB8;
#else
    const GLenum colorFormat = GL_RGBA8;
#endif
    // Kept for PreparePlacement, which runs later and needs the same format for its resolve.
    colorFormat_ = colorFormat;
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colorFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    bool good = Complete("multisampled");

    ownOutput_ = ownOutput;
    // Otherwise `outputFbo_` stays 0, GL's name for the window's frame buffer, so Resolve and Read
    // can bind it either way.
    if (good && ownOutput)
        good = MakePlainBuffer(GL_RGBA8, width, height, outputFbo_, outputColor_, "output");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!good) {
        Release();
        return false;
    }
    // Recorded only on success, so after a failure the same size is tried afresh.
    width_ = width;
    height_ = height;
    return true;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glViewport(0, 0, width_, height_);
}

bool FrameTarget::PreparePlacement() {
    if (placeFbo_) return true;
    if (placeRefused_) return false;
    if (MakePlainBuffer(colorFormat_, width_, height_, placeFbo_, placeColor_, "placement")) return true;
    // The failed attempt still filled in both names; left set, `placeFbo_` would pass for a ready
    // buffer on the next call.
    GLuint fbo = placeFbo_, rbo = placeColor_;
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &rbo);
    placeFbo_ = placeColor_ = 0;
    placeRefused_ = true;  // said once; asked again only for a new size
    return false;
}

void FrameTarget::Resolve(int left) {
    // An own output is exactly as wide as the frame, so an offset would push pixels out of it.
    left_ = ownOutput_ ? 0 : std::max(0, left);
    // Made (and so bound) before the resolve binds its source.
    const bool placed = left_ != 0 && PreparePlacement();
    // Resolved at the same rectangle, then placed: a plain source may go anywhere. With no plain buffer
    // to be had the frame stays at the edge rather than go black.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, placed ? placeFbo_ : outputFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (placed) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, placeFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A frame 400 wide with `left_` 100 lands in columns 100 to 499.
        glBlitFramebuffer(0, 0, width_, height_, left_, 0, left_ + width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else {
        // Read starts at `left_`, so it must say where the frame really went.
        left_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, outputFbo_);
}

Image FrameTarget::Read() const {
    Image image;
    if (width_ <= 0 || height_ <= 0) return image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, outputFbo_);
    if (outputFbo_ == 0 && epoxy_is_desktop_gl()) glReadBuffer(GL_BACK);
    // Rows must arrive unpadded: an alignment of 8 left set elsewhere would pad odd widths and
    // overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left_, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL counts rows from the bottom; pictures count them from the top.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<std::uint8_t> swap(row);
    // With 5 rows, 0 swaps with 4 and 1 with 3; the middle row stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<size_t>(height_ - 1 - y) * row];
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

}  // namespace platform
