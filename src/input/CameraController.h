#pragma once
// Looking around the train from above with the gameplay camera (orthographic): one finger or the left
// mouse button drags the view, two fingers pinch to zoom, the wheel zooms. Zoom changes the camera's
// orthographic size within [10, 16], never its distance. After every frame the camera is pushed back
// inside a rectangle that shrinks as the view widens (x in [s - 18, 18 - s], z in [s - 21, 16 - s] for
// size s) and its height is pinned to 10. While a piece is held (GameManager::isDrag) neither a pan
// nor a pinch happens; the wheel and the bounds still apply.
//
// The view comes back: when a group is picked up and when a train opens play, the camera eases home
// (the stage's opening view, every seat in it), so a pan by a press that held no group never leaves
// seats off-screen when the player next needs them. A pan is the player's own look around between
// drops; picking a group up is when the seats are needed, and the held group follows the finger on the
// screen while the view moves. While a group is held, the wheel never zooms in so far that a seat its
// previews are over leaves the screen.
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
    static constexpr float kEaseSeconds = 0.35f;  ///< the way home, real time
    static constexpr float kMargin =
        0.04f;  ///< a previewed seat stays this far inside the screen, of its size

    platform::Vec3 touchStart{};    ///< world point under the pointer when the pan's press began
    platform::Vec3 home{0, 10, 0};  ///< the opening view's position (the game core's reset, height pinned)

    /// Pan anchor, pinch or pan, the way home, wheel, bounds, in this order.
    void Update() override;
    /// On the way home: the view still moves by itself this frame and the next.
    bool easingHome() const { return easeLeft_ > 0; }

private:
    /// Positive zooms in (the size shrinks by `increment`), clamped to [zoomOutMin, zoomOutMax].
    void zoom(float increment);
    void TakeAnchor();
    bool Pinch();
    void Pan();
    void ApplyBounds();
    /// Starts the way home on a pick-up or a train opening play; a new pan anchor stops it.
    void WatchForHome();
    void EaseHome();
    /// The wheel's zoom, cut so that no seat a held group's preview is over leaves the screen.
    float WheelKeepingPreviews(float increment);

    float zoomOutMin = 10;
    float zoomOutMax = 16;

    bool anchored_ = false;  ///< touchStart belongs to the press still held
    int anchorPointer_ = 0;  ///< that press's finger id, or -1 for the mouse

    bool wasHeld_ = false;    ///< a group was held last frame
    bool wasInPlay_ = false;  ///< a train stood ready for play last frame
    float easeLeft_ = 0;      ///< seconds of the way home still to go; 0 when at rest
    platform::Vec3 easeFrom_{};
    float easeFromSize_ = 16;
};

}  // namespace game
