/*
 * Turns mouse button state into component events on one remembered object. A press picks the
 * target by raycast and keeps it in pressed_; later calls send drags and the release there without
 * casting again, unless Forget clears it first.
 */
#include "platform/physics/PointerPicker.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

constexpr int kPrimaryButton = 0;
// Every bit but bit 2: ~(1 << 2) is -5.
constexpr int kPickMask = ~(1 << PhysicsWorld::kIgnoreRaycastLayer);

void Send(Object& object, void (Component::*event)()) {
    if (!object.activeInHierarchy()) return;
    // A copy: a handler may add components to its own object.
    for (Component* c : object.GetComponents<Component>()) (c->*event)();
}

}  // namespace

void PointerPicker::Dispatch(Scene& scene, PhysicsWorld& world) {
    const Input& input = scene.input();
    // Tested first, so a new press replaces one still held, whose object then hears no release.
    if (input.GetMouseButtonDown(kPrimaryButton)) {
        Press(scene, world);
        return;
    }
    if (!pressed_) return;
    if (input.GetMouseButton(kPrimaryButton)) {
        Send(*pressed_, &Component::OnPointerDrag);
        return;
    }
    Object* released = pressed_;
    // Cleared before the handlers run, so pressed() already gives nullptr inside them.
    pressed_ = nullptr;
    Send(*released, input.GetMouseButtonCanceled(kPrimaryButton) ? &Component::OnPointerCancel
                                                                 : &Component::OnPointerUp);
}

void PointerPicker::Press(Scene& scene, PhysicsWorld& world) {
    // Cleared up front so that each early return below leaves no press held.
    pressed_ = nullptr;
    if (scene.input().pointerOverInterface) return;
    Camera* camera = Camera::main(scene);
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay(scene.input().mousePosition());
    // The ray starts on the near plane, so the far plane lies (far - near) along it.
    float reach = camera->farClipPlane - camera->nearClipPlane;
    auto hit = world.Raycast(ray, reach, kPickMask, PhysicsWorld::Triggers::Ignore);
    if (!hit) return;
    pressed_ = hit->object;
    Send(*pressed_, &Component::OnPointerDown);
}

void PointerPicker::Forget(const Object& object) {
    // Otherwise the next drag or release would go through a dangling pointer.
    if (pressed_ == &object) pressed_ = nullptr;
}

}  // namespace platform
