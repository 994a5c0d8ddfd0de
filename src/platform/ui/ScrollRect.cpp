/*
 * Scrolls by rewriting the content's anchoredPosition. Measure takes view and content in screen
 * pixels plus a factor back to content units, and Offset turns these into the correction that
 * brings the content back over the view. The drag handlers place the content from the press point.
 * Advance, run once per frame, glides or springs it when no drag is on, samples the drag's speed
 * when one is, and reports movement. OnDrag does nothing until OnBeginDrag has stored its starting
 * points.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace platform {
namespace {

constexpr float kEdgeTolerance = 0.001f;  // screen pixels
constexpr float kRestSpeed = 1;           // content units per second; slower counts as stopped

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring towards `target`, as the usual SmoothDamp: settles in about
// `smoothTime` seconds without overshooting.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): smoothTime 0.1 and dt 0.02 give x = 0.4 and decay 0.670.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target. Snapping there also makes the speed 0; dt
    // must not be 0, which Advance's early return ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = (out - target) / dt;
    }
    return out;
}

// How far a drag past the edge actually moves the content: less and less the further it is pulled.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // Tends towards viewSize without exceeding it: 100 units past the edge of a 400 unit view give
    // about 48.
    return (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

}  // namespace

ScrollRect::Bounds ScrollRect::Measure() const {
    Bounds b;
    b.view = RectTransform::FrameOf(viewport ? viewport->gameObject() : gameObject()).ScreenRect();
    UiFrame cf = content->frame();
    b.content = cf.ScreenRect();
    Vec3 own = content->transform().localScale();
    // cf.scale includes the content's own scale, so the quotient is in parent units: own scale 0.5
    // at 1 pixel per unit gives 0.5. A zero scale gives 0, which Offset skips.
    b.unitsPerPixel = {cf.scale.x != 0 ? std::abs(own.x / cf.scale.x) : 0,
                       cf.scale.y != 0 ? std::abs(own.y / cf.scale.y) : 0};
    // Content smaller than the view counts as the view's size, grown around its pivot, so that it
    // rests where its pivot says rather than being pushed to an edge.
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(b.view.size(), axis) - At(b.content.size(), axis);
        if (excess <= 0) continue;
        // Content 0..300 in a view 400 wide has an excess of 100: pivot 0 moves the centre from
        // 150 to 200, giving 0..400, while pivot 1 gives -100..300.
        float centre = At(b.content.center(), axis) - excess * (At(content->pivot, axis) - 0.5f);
        float half = At(b.view.size(), axis) * 0.5f;
        At(b.content.min, axis) = centre - half;
        At(b.content.max, axis) = centre + half;
    }
    return b;
}

Vec2 ScrollRect::Offset(const Bounds& b, Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!Moves(axis) || At(b.unitsPerPixel, axis) == 0) continue;
        float deltaPx = At(delta, axis) / At(b.unitsPerPixel, axis);
        float lo = At(b.content.min, axis) + deltaPx, hi = At(b.content.max, axis) + deltaPx;
        float toMin = At(b.view.min, axis) - lo, toMax = At(b.view.max, axis) - hi;
        // Measure made the content at least as large as the view, so at most one edge is
        // uncovered. View 0..400 with content moved to 50..650 gives toMin = -50, a move back by
        // 50 pixels.
        float px = toMin < -kEdgeTolerance ? toMin : toMax > kEdgeTolerance ? toMax : 0;
        At(offset, axis) = px * At(b.unitsPerPixel, axis);
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 position) {
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
}

void ScrollRect::Advance(float seconds) {
    if (!content || seconds <= 0) return;
    Bounds b = Measure();
    Vec2 offset = Offset(b, {});
    if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
        Vec2 pos = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(velocity, axis);
            float& p = At(pos, axis);
            // The spring takes over the glide's velocity, so a glide that crosses the edge turns
            // back without a jump in speed.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                p = SmoothDamp(p, p + At(offset, axis), v, elasticity, seconds);
                if (std::abs(v) < kRestSpeed) v = 0;
            } else if (inertia) {
                // The power makes the loss independent of frame rate: at 0.135, a speed of 1000 is
                // down to 135 after one second, however many steps that took.
                v *= std::pow(decelerationRate, seconds);
                if (std::abs(v) < kRestSpeed) v = 0;
                p += v * seconds;
            } else {
                v = 0;
            }
        }
        // b was measured before this step, so the delta is the whole step about to be made.
        if (movementType == MovementType::Clamped) pos += Offset(b, pos - content->anchoredPosition);
        MoveContent(pos);
    }
    if (dragging_ && inertia && hasPrev_) {
        // Blends in a fifth of the new speed at 0.02 s and all of it from 0.1 s. Holding the
        // finger still pulls velocity towards 0, so letting go then does not throw the content.
        Vec2 measured = (content->anchoredPosition - prevPosition_) / seconds;
        velocity += (measured - velocity) * std::min(1.0f, seconds * 10);
    }
    bool moved = hasPrev_ && content->anchoredPosition != prevPosition_;
    // Stored before the listeners run, so a move made by a listener is reported on the next step.
    prevPosition_ = content->anchoredPosition;
    hasPrev_ = true;
    if (moved) onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 out;
    if (!content) return out;
    Bounds b = Measure();
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(b.content.size(), axis) - At(b.view.size(), axis);
        float ahead = At(b.view.min, axis) - At(b.content.min, axis);
        // Not limited to 0..1: content 600 wide in a view of 400 hides 200, so 50 ahead gives
        // 0.25, and content pulled past an edge reads below 0 or above 1.
        At(out, axis) = hidden <= kEdgeTolerance ? (ahead > kEdgeTolerance ? 1.0f : 0.0f) : ahead / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAxis(0, value.x);
    SetNormalizedAxis(1, value.y);
}

void ScrollRect::SetNormalizedAxis(int axis, float value) {
    if (!content) return;
    Bounds b = Measure();
    float hidden = At(b.content.size(), axis) - At(b.view.size(), axis);
    float targetMin = At(b.view.min, axis) - value * hidden;
    float movePx = targetMin - At(b.content.min, axis);
    // Bypasses MoveContent, so this also works on an axis that is switched off for dragging.
    At(content->anchoredPosition, axis) += movePx * At(b.unitsPerPixel, axis);
    At(velocity, axis) = 0;
}

void ScrollRect::OnEnable() {
    // A move made while disabled is then neither measured as speed nor reported.
    hasPrev_ = false;
    UiSystem::Of(scene()).Register(*this);
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
    if (auto* ui = scene().GetSystem<UiSystem>()) ui->Unregister(*this);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content) return;
    // From the press, not from where the threshold was passed, so the content stays under the finger.
    pointerStart_ = e.pressPosition;
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Bounds b = Measure();
    // Worked out from the drag's start each time, so the resistance below does not build up from
    // event to event.
    Vec2 pos = contentStart_ + RectTransform::Mul(e.position - pointerStart_, b.unitsPerPixel);
    Vec2 offset = Offset(b, pos - content->anchoredPosition);
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 viewUnits = RectTransform::Mul(b.view.size(), b.unitsPerPixel);
        // pos now rests at the edge and offset points back inside, so subtracting lets the content
        // out again by the reduced amount.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(pos, axis) -= RubberDelta(At(offset, axis), At(viewUnits, axis));
    }
    MoveContent(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

}  // namespace platform
