#pragma once
// The interface toolkit's part in the frame, one per scene (UiSystem::Of):
//   input phase      finds, for every pointer, the topmost raycast target under it (among the targets
//                    as the interface was last drawn, or as it stands now when an element came, went,
//                    moved in the tree or was switched on or off since), and keeps
//                    Input::pointerOverInterface set while the primary pointer's press (mouse left
//                    button, or the first touch) began over one: from the frame of the press up to and
//                    including the frame of its release, so world picking sees neither;
//   pointer events   sends enter/exit, pressed, released, click and the drag events (PointerHandlers.h),
//                    from the hits found in the input phase;
//   animation        steps the scroll views, brings buttons' and toggles' looks up to date and rebuilds
//                    UiDrawList::Of(scene).commands from the active root canvases: canvases by sort
//                    order, within one the tree depth first in sibling order, each object's graphics
//                    before its children's. Changes made after this (LateUpdate, later systems of the
//                    animation phase) show in the next frame.
// Hits and drawing agree: the topmost target is the last one drawn whose rectangle (and clip) holds
// the point. Inactive objects, disabled graphics and graphics without raycastTarget are never hit;
// objects being destroyed neither draw nor take events.
//
// Every pointer has its own id and press: the mouse is -1, each touch its finger id, so a finger on
// the joystick and another on a button work at once. Devices should not also send touches as mouse
// events, or a tap would count twice. Main thread only.

#include <map>
#include <optional>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/scene/System.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Canvas;
class Graphic;
class Object;
class RectTransform;
class Scene;
class ScrollRect;
class Selectable;
class UiDrawList;

class UiSystem : public System {
public:
    static constexpr float kDragThreshold = 10;  ///< reference pixels from the press before a drag begins

    explicit UiSystem(Scene& scene);
    /// The scene's toolkit, made on first use (canvases and controls reach it when they are enabled).
    static UiSystem& Of(Scene& scene);

    /// The topmost raycast target under a screen point as the interface stands now; nullptr when none.
    Object* Raycast(Vec2 screen);
    /// Whether the pointer's current press began over an interface element (false: no such press).
    bool IsPointerOverInterface(int pointerId) const;
    /// Rebuilds the draw list now; the animation phase does this every frame.
    void Rebuild();

    // Registration, by the components themselves when they are enabled and disabled.
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(Selectable& control);
    void Unregister(Selectable& control);
    void Register(ScrollRect& view);
    void Unregister(ScrollRect& view);

    void AfterInput() override;
    void PointerEvents() override;
    void Animate() override;
    void OnObjectDestroyed(Object& object) override;

private:
    struct Target {
        Object* object;
        UiFrame frame;
    };
    struct Pointer {
        PointerEventData data;
        Object* hit = nullptr;      ///< topmost target this frame
        Object* entered = nullptr;  ///< where the enter events last went
        bool seen = false;          ///< reported by the input this frame
        bool hasPosition = false;
        bool down = false, up = false;
        bool pressing = false;  ///< a press we saw begin and whose release is not handled yet
        bool pressOverInterface = false;
    };

    // The active part of every root canvas's tree, flattened depth first in sibling order, with each
    // element's graphics found once: made again only when the scene's hierarchy stamp moved, so a
    // frame's walks only lay the elements out and read their graphics.
    struct Node {
        Object* object;
        const RectTransform* rect;  // nullptr: laid out as its parent's inner frame
        int parent;                 // index into nodes_; -1 for the canvas's own object
        bool hasChildren;
        unsigned firstGraphic, graphicCount;  // into graphics_
    };
    struct CanvasNodes {
        Canvas* canvas;
        size_t begin, end;  // into nodes_
    };

    template <typename Visit>
    void Walk(Visit&& visit);
    void Flatten();
    void FlattenObject(Object& object, int parent);
    std::vector<Canvas*> DrawOrder() const;
    void CollectTargets();
    Object* HitAmongTargets(Vec2 screen) const;

    // Input phase.
    void ReadPointers();
    void ReadPointer(int id, Vec2 position, bool down, bool up, bool canceled);
    bool PrimaryPressOverInterface() const;

    // Pointer events, per pointer in this order.
    void Dispatch(Pointer& p);
    void EnterExit(Pointer& p, Object* now);
    void Press(Pointer& p);
    void Drag(Pointer& p);
    void Release(Pointer& p);
    float DragThresholdPixels(const Object* near) const;

    Scene& scene_;
    UiDrawList& drawList_;
    std::vector<Canvas*> canvases_;  // in the order they were enabled
    std::vector<Selectable*> controls_;
    std::vector<ScrollRect*> views_;
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;
    std::vector<CanvasNodes> canvasNodes_;
    std::optional<unsigned long long> nodesStamp_;    // the hierarchy stamp nodes_ was made at
    std::vector<UiFrame> frames_, innerFrames_;       // per node, the last walk's layout
    std::vector<Target> targets_;                     // draw order, as last drawn or collected
    std::optional<unsigned long long> targetsStamp_;  // the scene's hierarchy stamp when listed
    std::map<int, Pointer> pointers_;                 // by pointer id; the mouse (-1) first
    bool mouseSeen_ = false;
};

}  // namespace platform
