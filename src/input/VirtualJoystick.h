#pragma once
// The on-screen joystick of the gameplay HUD: it moves the piece selected with the HUD's arrows. A
// press picks that piece up (Drags::Down), moving the stick publishes the stick's offset from the
// base's centre as the axes "Horizontal" and "Vertical" (each in [-1, 1], linear up to MovementRange,
// no dead zone) and steers the piece (Drags::Drag), a finger resting on the screen steers it on every
// fixed step, and the release drops it (Drags::Up).
//
// The axes are published in the scene's virtual-axis registry while the component is enabled. The
// piece reads them back under the fixed names "Horizontal" and "Vertical", so changing the names
// stops the joystick from steering. One pointer holds the joystick at a time: presses, drags and
// releases of other pointers (a second finger, or the mouse a touch screen also drives) are ignored.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/math/Vec2.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class Camera;
class RectTransform;
class Scene;
class UiImage;
struct PointerEventData;
}  // namespace platform

namespace game {

class Drags;
class VirtualAxis;

/// Which stick axes are free; bit flags.
enum class ControlMovementDirection : std::int32_t { Horizontal = 1, Vertical = 2, Both = 3 };

class VirtualJoystick : public Singleton<VirtualJoystick>,
                        public platform::PointerPressHandler,
                        public platform::PointerReleaseHandler,
                        public platform::PotentialDragHandler,
                        public platform::DragHandler {
public:
    VirtualJoystick();
    ~VirtualJoystick() override;

    Drags* drag = nullptr;     ///< the piece bound by the last press; stays bound after release
    float MovementRange = 50;  ///< canvas units to full deflection. [Limit: > 0]
    platform::Camera* CurrentEventCamera = nullptr;  ///< remembered from the last event that had one
    std::string HorizontalAxisName = "Horizontal";
    std::string VerticalAxisName = "Vertical";
    bool HideOnRelease = false;  ///< hide base and stick while not pressed
    bool MoveBase = true;        ///< the base follows a finger that goes beyond the range
    bool SnapsToFinger = true;   ///< on press, base and stick jump under the finger
    ControlMovementDirection JoystickMoveAxis = ControlMovementDirection::Both;
    platform::UiImage* JoystickBase = nullptr;  ///< the ring (scene)
    platform::UiImage* Stick = nullptr;         ///< the knob (scene)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    /// A finger resting on the screen steers the bound piece once per fixed step.
    void FixedUpdate() override;

    void OnPointerPressed(platform::PointerEventData& event) override;
    void OnInitializePotentialDrag(platform::PointerEventData& event) override;
    void OnDrag(platform::PointerEventData& event) override;
    void OnPointerReleased(platform::PointerEventData& event) override;

    /// A pointer holds the joystick now.
    bool pressed() const { return pressed_; }
    /// A joystick of this scene that a pointer holds now; nullptr when none is held.
    static const VirtualJoystick* Held(const platform::Scene& scene);

protected:
    std::unique_ptr<VirtualAxis> HorizintalAxis;
    std::unique_ptr<VirtualAxis> VerticalAxis;

private:
    void Hide(bool isHidden);
    platform::Camera* EventCamera(const platform::PointerEventData& event);
    /// The stick under the pointer, held to its free axes and its range, and the axes set from it.
    void MoveStick(const platform::PointerEventData& event);
    void SetAxes(float horizontal, float vertical);
    void ResetStick();
    bool FingerRests() const;
    Drags* SelectedPiece() const;
    void SetPressed(bool on, int pointerId);

    platform::Vec2 _initialStickPosition;
    platform::Vec2 _intermediateStickPosition;  ///< the base's centre in stick coordinates
    platform::Vec2 _initialBasePosition;
    platform::RectTransform* _baseTransform = nullptr;
    platform::RectTransform* _stickTransform = nullptr;
    float _oneOverMovementRange = 1.0f / 50;

    bool pressed_ = false;
    int pointerId_ = 0;  ///< the pointer that holds the joystick, while pressed

    // Every held joystick of every scene, for Held(); a joystick leaves it on release and on disable.
    static inline std::vector<const VirtualJoystick*> held_;
};

}  // namespace game
