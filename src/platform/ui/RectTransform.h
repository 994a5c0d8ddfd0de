#pragma once
// The rectangle of one interface element, laid out in the rectangle of its parent element. Every
// interface object carries one (an object under a canvas without one takes its parent's rectangle).
//
// Units: anchors and pivot are fractions (0..1) of the parent's rectangle and of this one; the
// anchored position and sizeDelta are reference units of the parent (canvas units, before the canvas
// scale and any localScale above). The layout follows the usual rules:
//   anchor box  = the parent's rectangle between anchorMin and anchorMax
//   size        = the anchor box's size + sizeDelta
//   pivot point = the anchor box's point at `pivot` + anchoredPosition
// so with both anchors at one point sizeDelta is the size and anchoredPosition the pivot's offset from
// that point; with stretched anchors sizeDelta is how much bigger than the anchor box it is.
//
// The object's Transform supplies localScale (x, y: scales the element and its children about its
// pivot, for scaling animations) and the z angle (drawn rotation only; layout and hits ignore it). Its
// position is not used. Everything here is computed on demand from the current values, so it is never
// stale. Screen values are pixels, origin bottom left, y up. Main thread only.

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Canvas;
class Object;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     ///< pivot's offset from its anchor point, parent units
    Vec2 sizeDelta{100, 100};  ///< size minus the anchor box's size, parent units

    /// Places the element by its corners relative to the anchor box's corners (parent units).
    Vec2 offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot); }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    /// Anchors stretched over the whole parent, with these margins (parent units).
    void Stretch(Vec2 marginMin = {}, Vec2 marginMax = {});
    /// Makes the element `size` parent units long along `axis`, keeping anchors and pivot point.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// This element's rectangle in its own units, relative to its pivot.
    UiRect rect() const;
    /// Screen pixels.
    UiRect screenRect() const;
    UiFrame frame() const { return FrameOf(gameObject()); }
    Vec2 pivotScreenPosition() const;
    /// Moves the element (through anchoredPosition) so that its pivot lands on this screen point.
    void SetPivotScreenPosition(Vec2 screen);
    /// The screen point in this element's own units relative to its pivot; false (local unchanged) when
    /// the element has no size on screen. The camera argument of other engines is not needed: every
    /// canvas is a screen overlay.
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const { return frame().Hits(screen); }
    /// The root canvas above (or on) this object, nullptr when none.
    Canvas* rootCanvas() const;

    /// One step of layout: this element's frame inside its parent's frame.
    UiFrame FrameIn(const UiFrame& parent) const;
    /// The frame of any object: the root canvas's frame for it, layout steps for everything below. An
    /// object under no canvas is laid out on the whole screen at the reference scale.
    static UiFrame FrameOf(const Object& object);
    /// The frame its children are laid out in: this frame, clipped by a RectMask on the object.
    static UiFrame InnerFrame(const Object& object, const UiFrame& frame);
    /// The object's RectTransform, added when it has none.
    static RectTransform& Of(Object& object);

    static Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
};

}  // namespace platform
