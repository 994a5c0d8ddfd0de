#include "input/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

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
    WatchForHome();
    TakeAnchor();
    if (!Pinch()) Pan();
    EaseHome();
    zoom(WheelKeepingPreviews(input().GetAxis("Mouse ScrollWheel")));
    ApplyBounds();
}

void CameraController::WatchForHome() {
    GameManager* gm = GameManager::Instance();
    const bool held = gm && gm->isDrag, inPlay = gm && gm->isGameplay;
    if ((held && !wasHeld_) || (inPlay && !wasInPlay_)) {
        platform::Camera& cam = *platform::Camera::main(scene());
        easeFrom_ = cam.transform().position();
        easeFromSize_ = cam.orthographicSize;
        easeLeft_ = kEaseSeconds;
    }
    wasHeld_ = held;
    wasInPlay_ = inPlay;
}

void CameraController::EaseHome() {
    if (easeLeft_ <= 0) return;
    easeLeft_ = std::max(0.0f, easeLeft_ - time().unscaledDeltaTime);
    const float t = 1 - easeLeft_ / kEaseSeconds;
    const float k = 1 - (1 - t) * (1 - t);  // quadratic out, the game's easing
    platform::Camera& cam = *platform::Camera::main(scene());
    cam.transform().SetPosition(easeFrom_ + (home - easeFrom_) * k);
    cam.orthographicSize = easeFromSize_ + (zoomOutMax - easeFromSize_) * k;
}

// The wheel still zooms while a group is held, but never so far in that a seat a preview is over leaves
// the screen. A held group keeps its place under the finger (or, steered by the stick, in the world), so
// zooming in moves its previews away from that point on the screen by the ratio of the sizes: the zoom
// is cut to the ratio that keeps every previewed seat inside the margin.
float CameraController::WheelKeepingPreviews(float increment) {
    MouseStatus* record = MouseStatus::Instance;
    if (increment <= 0 || !PieceHeld() || !record || !record->currentObject) return increment;
    const Drags* group = record->currentObject->GetComponent<Drags>();
    if (!group || !group->isActive) return increment;
    platform::Camera& cam = *platform::Camera::main(scene());
    const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
    const float mx = w * kMargin, my = h * kMargin;
    const Primary finger = ReadPrimary(input());
    const Vec3 centre = cam.WorldToScreenPoint(cam.transform().position());
    const Vec2 fixed = finger.held ? finger.position : Vec2{centre.x, centre.y};
    // The largest ratio of the sizes (old over new) along one screen axis for a point at p.
    auto limit = [](float p, float a, float low, float high) {
        if (p > a) return (high - a) / (p - a);
        if (p < a) return (a - low) / (a - p);
        return 1e9f;
    };
    float ratio = 1e9f;
    for (const Drops* seat : DropCheck::Of(*group).seats) {
        if (!seat) continue;
        Vec3 p = cam.WorldToScreenPoint(seat->transform().position());
        ratio = std::min({ratio, limit(p.x, fixed.x, mx, w - mx), limit(p.y, fixed.y, my, h - my)});
    }
    if (ratio >= 1e9f) return increment;
    const float size = cam.orthographicSize;
    return std::clamp(size - size / std::max(ratio, 1.0f), 0.0f, increment);
}

void CameraController::zoom(float increment) {
    platform::Camera* cam = platform::Camera::main(scene());
    cam->orthographicSize = std::clamp(cam->orthographicSize - increment, zoomOutMin, zoomOutMax);
}

void CameraController::TakeAnchor() {
    Primary p = ReadPrimary(input());
    if (anchored_ && (!p.held || p.id != anchorPointer_)) anchored_ = false;
    if (!p.down || PieceHeld()) return;
    easeLeft_ = 0;  // the player looks around again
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
