#pragma once
// The pointer events an interface element can take. A component opts in by also deriving from the
// handler types it wants; the toolkit finds them with the object's other components. Every handler on
// the receiving object that is enabled and active gets the event, in component order.
//
// Who receives what (pointer = mouse left button or one finger):
//   enter / exit   the raycast target under the pointer and its parents, as it comes and goes (a finger
//                  enters when it touches down and exits when it lifts);
//   pressed        the nearest object, from the target upwards, with a PointerPressHandler;
//   potential drag, begin drag, drag, end drag
//                  the nearest object, from the target upwards, with a DragHandler, so a drag that starts
//                  on a button inside a scroll view moves the scroll view. Begin-drag goes out once the
//                  pointer has moved 10 reference pixels from the press; drag on every frame it moves
//                  after that; end-drag on release. When a drag begins on an object other than the
//                  pressed one, the pressed one hears released and the press can no longer click;
//   released       the object that took the press, wherever the pointer is;
//   click          the object that took the press, when the release happens over it (or over a child
//                  of it) and no drag took the press away.
// On release the order is released, click, end drag, then exit for a finger.
//
// The names say Pressed/Released rather than Down/Up so they do not hide Component's collider events.

namespace platform {

struct PointerEventData;

struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& event) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& event) = 0;
};
struct PointerPressHandler {
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerPressed(PointerEventData& event) = 0;
};
struct PointerReleaseHandler {
    virtual ~PointerReleaseHandler() = default;
    virtual void OnPointerReleased(PointerEventData& event) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
/// Sent at the press to the object that would receive the drag (scroll views stop gliding here).
struct PotentialDragHandler {
    virtual ~PotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& event) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace platform
