#pragma once
// An engine facility that takes part in the frame (collision, pointer picking, animation, drawing...).
// The scene calls each hook at its place in the frame, for every system in the order they were added.

namespace platform {

class System {
public:
    virtual ~System() = default;

    virtual void AfterInput() {}      ///< phase 1: after input events are read
    virtual void AfterFixedStep() {}  ///< phase 2: after each fixed step's FixedUpdate and routines
    virtual void PointerEvents() {}   ///< phase 3: pointer on colliders, then on interface elements
    virtual void Animate() {}         ///< phase 6: animators and tweens advance
    virtual void Draw() {}            ///< phase 7: after LateUpdate
    virtual void OnObjectDestroyed(class Object& /*object*/) {}  ///< before an object is freed
};

}  // namespace platform
