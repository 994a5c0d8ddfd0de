#pragma once
// Looking around the train from above with the gameplay camera (orthographic): one finger or the left
// mouse button drags the view, two fingers pinch to zoom, the wheel zooms. Zoom changes the camera's
// orthographic size within [10, 16], never its distance. After every frame the camera is pushed back
// inside a rectangle that shrinks as the view widens (x in [s - 18, 18 - s], z in [s - 21, 16 - s] for
// size s) and its height is pinned to 10. While a piece is held (GameManager::isDrag) neither a pan
// nor a pinch happens; the wheel and the bounds still apply.
//
// It acts on the main camera and takes the bounds from its own object, so it belongs on the main
// camera itself. A pan follows only the press that anchored it: a pan anchor is dropped when its
// pointer lets go, when a pinch begins, or when another finger becomes the first one, so the view never
// jumps to an old anchor. Main thread only.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace game {

class CameraController : public platform::Component {
public:
    platform::Vec3 touchStart{};  ///< world point under the pointer when the pan's press began

    /// Pan anchor, pinch or pan, wheel, bounds, in this order.
    void Update() override;

private:
    /// Positive zooms in (the size shrinks by `increment`), clamped to [zoomOutMin, zoomOutMax].
    void zoom(float increment);
    void TakeAnchor();
    bool Pinch();
    void Pan();
    void ApplyBounds();

    float zoomOutMin = 10;
    float zoomOutMax = 16;

    bool anchored_ = false;  ///< touchStart belongs to the press still held
    int anchorPointer_ = 0;  ///< that press's finger id, or -1 for the mouse
};

}  // namespace game
