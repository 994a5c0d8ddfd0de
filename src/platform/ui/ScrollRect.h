#pragma once
// A scroll view: dragging it moves its content rectangle, and on release the content glides on with
// the speed of the drag, slowing by `decelerationRate` per second, until it is stopped (a new press,
// or velocity set to zero). Movement keeps the content covering the viewport: Elastic lets a drag pull
// past an edge with growing resistance and springs back on release, Clamped never lets it pass,
// Unrestricted does neither.
//
// Units: velocity and the content's anchored position are units of the content's parent (canvas
// units at scale 1); the glide runs on real time (unscaled), so a paused game still scrolls. The glide
// and the spring step in the animation phase, after Update, so a component that moves the content in
// its Update (a page snapper) sees its move kept and may zero the velocity there.
//
// Drag events come to the scroll view from any element inside it (see PointerHandlers.h); other
// handlers on the same object get the same events, after the scroll view's when they come later in
// the object's component list. Main thread only.

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

namespace platform {

class RectTransform;

class ScrollRect : public Component,
                   public PotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;   ///< the moving rectangle; nullptr: the view does nothing
    RectTransform* viewport = nullptr;  ///< the visible window; nullptr: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< seconds the spring back takes, roughly. [Limit: > 0]
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< fraction of the speed left after one second. [Limit: 0..1]
    Vec2 velocity;                    ///< content units per second; set it to zero to stop a glide
    /// Hears normalizedPosition whenever the content moved this frame.
    UiEvent<Vec2> onValueChanged;

    /// 0 when the content's left (bottom) edge is at the viewport's, 1 when its right (top) edge is;
    /// content no larger than the viewport reads 0 (or 1 when pushed past the near edge).
    Vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    /// Moves the content there and stops its glide along that axis.
    void SetNormalizedPosition(Vec2 value);
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }
    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }

    /// One step of glide, spring and drag-speed tracking over `seconds`; the toolkit calls it once per
    /// frame with the real frame time.
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnInitializePotentialDrag(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;

private:
    struct Bounds {
        UiRect view, content;  ///< screen pixels; content grown to the view's size where smaller
        Vec2 unitsPerPixel;    ///< content's parent units per screen pixel
    };
    Bounds Measure() const;
    /// How far the content, moved by `delta` (content units), must go back to cover the view.
    Vec2 Offset(const Bounds& b, Vec2 delta) const;
    void MoveContent(Vec2 position);
    void SetNormalizedAxis(int axis, float value);
    bool Moves(int axis) const { return axis == 0 ? horizontal : vertical; }

    bool dragging_ = false;
    Vec2 pointerStart_;  ///< screen pixels
    Vec2 contentStart_;  ///< content units
    Vec2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace platform
