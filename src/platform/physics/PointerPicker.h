#pragma once
// Pointer events on colliders, delivered in the frame's pointer phase. The pointer is mouse button 0
// (on a touch screen the window feeds the first touch in as that button). On the frame of a press, a
// ray from the main camera through the pointer finds the nearest collider that is not a trigger and
// not on the "Ignore Raycast" layer (2), within the camera's far plane; that object's components get
// OnPointerDown. From the next frame on, while the button stays down, they get OnPointerDrag once per
// frame; on the frame the button is seen up they get OnPointerUp, wherever the pointer is by then, or
// OnPointerCancel instead when the press was cancelled (Input::GetMouseButtonCanceled): nothing was let go.
// Nothing reaches the world for a press that begins over the interface (Input::pointerOverInterface),
// a press without a main camera, or a press that hits nothing.
//
// Every component of the object hears the events, enabled or not (as Object::SendMessage reaches
// them), so a handler can switch its own component back on. While the pressed object is inactive it
// hears nothing; if it is destroyed or inactive at the release, the press is simply forgotten.
// Main thread only.

namespace platform {

class Object;
class PhysicsWorld;
class Scene;

class PointerPicker {
public:
    void Dispatch(Scene& scene, PhysicsWorld& world);
    /// The object is going away: its press, if any, ends without a release.
    void Forget(const Object& object);
    /// The object that the held press went to; nullptr when none is held.
    Object* pressed() const { return pressed_; }

private:
    void Press(Scene& scene, PhysicsWorld& world);

    Object* pressed_ = nullptr;
};

}  // namespace platform
