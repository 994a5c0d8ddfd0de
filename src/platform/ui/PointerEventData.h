#pragma once
// What the interface toolkit tells an element about one pointer: the mouse (pointer id -1) or one
// finger (its finger id). One record lives as long as the press; handlers receive it by reference and
// may read everything, and a potential-drag handler may clear `useDragThreshold`. Positions and deltas
// are screen pixels (origin bottom left, y up); to get canvas units divide by the canvas scale factor
// (RectTransform::ScreenPointToLocalPoint does it for an element). Main thread only.

#include "platform/math/Vec2.h"

namespace platform {

class Camera;
class Object;

struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;  ///< -1: the mouse (left button); otherwise a touch's finger id (>= 0)
    Vec2 position;                    ///< screen pixels, this frame
    Vec2 delta;                       ///< screen pixels moved since the previous frame
    Vec2 pressPosition;               ///< screen pixels where the current press began
    /// The camera of the pressed element's canvas. Every canvas is drawn as a screen overlay, so this is
    /// always nullptr: screen pixels map straight onto the canvas.
    Camera* pressEventCamera = nullptr;

    Object* pointerCurrentRaycast = nullptr;  ///< topmost raycast target under the pointer now, or nullptr
    Object* pointerPress = nullptr;  ///< the object that took the press; nullptr once a drag took it over
    Object* pointerDrag = nullptr;   ///< the object that gets the drag events, or nullptr
    bool dragging = false;           ///< the drag threshold was passed and begin-drag went out
    bool eligibleForClick = false;   ///< a release over pointerPress will still click it
    bool useDragThreshold = true;    ///< false: the drag begins with the first movement
    /// At the release: the press was cancelled (a system gesture took the touch), nothing was let go.
    /// It clicks nothing; a release handler that acts on a release leaves things as they were.
    bool canceled = false;
};

}  // namespace platform
