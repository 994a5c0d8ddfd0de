#pragma once
// Where a frame is drawn: a multisampled colour and depth buffer the size of the screen, resolved at
// the end into the output (the window's back buffer, or a buffer of our own when there is no window).
// A multisampled image may only be resolved into the same rectangle (WebGL 2 insists, desktop GL does
// not), so a frame placed off the window's left edge is resolved into a plain buffer of its own size
// first and then copied into place.
// Drawing into our own buffers gives the same 4x antialiasing on every platform, whatever the window
// offers. Needs a current GL context; main thread only.

#include "platform/render/Image.h"

namespace platform {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Makes (or keeps) buffers of this size. `ownOutput`: resolve into a buffer of our own rather than
    /// the window's. False (one log line) when the driver refuses; nothing is drawn then.
    bool Prepare(int width, int height, bool ownOutput);
    /// Binds the multisampled buffer for drawing, viewport covering it.
    void Bind() const;
    /// Resolves the samples into the output; into the window's back buffer `left` pixels from its left
    /// edge (the renderer paints what lies beside it).
    void Resolve(int left = 0);
    /// The output's pixels after Resolve (the frame only, not what lies beside it), top row first,
    /// alpha forced opaque.
    Image Read() const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    /// The plain buffer a frame placed beside the window's edge is resolved into; made on first use.
    bool PreparePlacement();

    int width_ = 0, height_ = 0, samples_ = 0;
    int left_ = 0;  // where the last Resolve put the frame in the output
    bool ownOutput_ = false;
    unsigned msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    unsigned outputFbo_ = 0, outputColor_ = 0;  // 0: the window's back buffer
    unsigned placeFbo_ = 0, placeColor_ = 0;    // the resolved frame on its way to `left_`
    unsigned colorFormat_ = 0;                  // the multisampled colour's (the placement's too)
    bool placeRefused_ = false;                 // the driver refused the placement buffer at this size
};

}  // namespace platform
