#pragma once
// The root of one interface tree, drawn over the 3D scene as a screen overlay. Its rectangle is the
// whole screen, measured in reference units: the layout is made for the 1080 x 1920 reference screen
// and scaled to the real one by one factor that weighs the width and height ratios geometrically
// (match 0 follows the width only, 1 the height only, 0.5 both equally). So on a 540 x 960 window one
// reference unit is half a pixel, and on a wider screen the canvas gains width in reference units.
//
// Canvases draw in ascending sortOrder (equal orders: the one enabled first draws first), later ones
// on top. The canvas object's own RectTransform, if it has one, is not used: the canvas is the screen.
// A Canvas below another Canvas is an ordinary element of the outer tree. Main thread only.

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Canvas : public Component {
public:
    static constexpr Vec2 kReferenceResolution{1080, 1920};
    static constexpr float kMatchWidthOrHeight = 0.5f;

    int sortOrder = 0;
    Vec2 referenceResolution = kReferenceResolution;  ///< reference pixels. [Limit: > 0 each]
    float matchWidthOrHeight = kMatchWidthOrHeight;   ///< 0: width, 1: height. [Limit: 0..1]

    /// Screen pixels per reference unit on the current screen.
    float scaleFactor() const;
    /// The canvas rectangle's size in reference units.
    Vec2 size() const;
    /// No Canvas above this one.
    bool isRootCanvas() const;
    /// The canvas's own frame: the whole screen, pivot at its centre.
    UiFrame RootFrame() const;

    /// Screen pixels per reference unit for a screen of `screen` pixels (1 for a screen of size 0).
    static float ScaleFactor(Vec2 screen, Vec2 reference = kReferenceResolution,
                             float match = kMatchWidthOrHeight);
    /// The frame of a canvas with these settings on that screen.
    static UiFrame ScreenFrame(Vec2 screen, float scale);

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 ScreenSize() const;
};

}  // namespace platform
