/*
 * Turns pointer and wheel input into movement and zoom of an orthographic camera seen from above.
 * Each frame settles the pan anchor first, then pinches or else pans, and last zooms by the wheel
 * and applies the bounds. The anchor fields carry a press from one frame to the next, while the
 * camera's size, changed by both kinds of zoom, decides how far the view may travel.
 */
#include "input/CameraController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace game {

using platform::Vec2;
using platform::Vec3;

namespace {

constexpr float kPinchPerPixel = 0.01f;  // 100 pixels of finger distance change the size by 1
constexpr float kHeight = 10;
constexpr int kMouse = -1;

// The primary pointer: the first touch on a touch screen, else the mouse's left button.
struct Primary {
    int id = kMouse;
    bool down = false;  ///< went down this frame
    bool held = false;
    Vec2 position;
};

Primary ReadPrimary(const platform::Input& in) {
    if (in.touchCount() > 0) {
        const platform::Touch& t = in.GetTouch(0);
        // A touch in its last frame is still listed, so its phase decides that it is no longer
        // held.
        bool ended = t.phase == platform::TouchPhase::Ended || t.phase == platform::TouchPhase::Canceled;
        return {t.fingerId, t.phase == platform::TouchPhase::Began, !ended, t.position};
    }
    return {kMouse, in.GetMouseButtonDown(0), in.GetMouseButton(0), in.mousePosition()};
}

bool PieceHeld() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->isDrag;
}

Vec3 WorldUnder(const platform::Camera& cam, Vec2 screen) {
    return cam.ScreenToWorldPoint({screen.x, screen.y, 0});
}

}  // namespace

void CameraController::Update() {
    platform::Camera* cam = platform::Camera::main(scene());
    if (!cam) return;
    TakeAnchor();
    if (!Pinch()) Pan();
    zoom(input().GetAxis("Mouse ScrollWheel"));
    ApplyBounds();
}

void CameraController::zoom(float increment) {
    platform::Camera* cam = platform::Camera::main(scene());
    cam->orthographicSize = std::clamp(cam->orthographicSize - increment, zoomOutMin, zoomOutMax);
}

void CameraController::TakeAnchor() {
    Primary p = ReadPrimary(input());
    // Dropping the old anchor comes first, so a new press in the same frame can anchor at once.
    if (anchored_ && (!p.held || p.id != anchorPointer_)) anchored_ = false;
    if (!p.down || PieceHeld()) return;
    touchStart = WorldUnder(*platform::Camera::main(scene()), p.position);
    anchored_ = true;
    anchorPointer_ = p.id;
}

bool CameraController::Pinch() {
    const platform::Input& in = input();
    if (in.touchCount() != 2 || PieceHeld()) return false;
    const platform::Touch& a = in.GetTouch(0);
    const platform::Touch& b = in.GetTouch(1);
    // Subtracting each finger's delta gives last frame's positions; a spread from 200 to 250
    // pixels shrinks the size by 0.5.
    float before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).Length();
    float now = (a.position - b.position).Length();
    zoom((now - before) * kPinchPerPixel);
    anchored_ = false;  // the zoom moved every point under the fingers
    return true;
}

void CameraController::Pan() {
    Primary p = ReadPrimary(input());
    if (!p.held || !anchored_ || PieceHeld()) return;
    platform::Transform& view = platform::Camera::main(scene())->transform();
    // Moves the camera so the anchored point returns under the pointer: anchored at x 5 and now
    // over x 3, it shifts by +2.
    view.SetPosition(view.position() +
                     (touchStart - WorldUnder(*platform::Camera::main(scene()), p.position)));
}

void CameraController::ApplyBounds() {
    platform::Camera& cam = *platform::Camera::main(scene());
    float s = cam.orthographicSize;
    Vec3 at = transform().position();
    // Size 10 allows x from -8 to 8 and z from -11 to 6; size 16 only -2 to 2 and -5 to 0. The
    // wheel zoom has already clamped the size, which keeps each lower bound below its upper one.
    cam.transform().SetPosition(
        {std::clamp(at.x, s - 18, 18 - s), kHeight, std::clamp(at.z, s - 21, 16 - s)});
}

}  // namespace game
