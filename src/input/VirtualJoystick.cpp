#include "input/VirtualJoystick.h"

#include <algorithm>

#include "input/VirtualAxis.h"
#include "pieces/Drags.h"
#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

namespace game {

using platform::Vec2;

namespace {

bool Has(ControlMovementDirection axes, ControlMovementDirection bit) {
    return (static_cast<std::int32_t>(axes) & static_cast<std::int32_t>(bit)) != 0;
}

platform::RectTransform* RectOf(platform::UiImage* image) {
    return image ? image->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

VirtualJoystick::VirtualJoystick() = default;
VirtualJoystick::~VirtualJoystick() { std::erase(held_, this); }

const VirtualJoystick* VirtualJoystick::Held(const platform::Scene& scene) {
    for (const VirtualJoystick* j : held_)
        if (&j->scene() == &scene) return j;
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void VirtualJoystick::Start() {
    _stickTransform = RectOf(Stick);
    _baseTransform = RectOf(JoystickBase);
    if (_stickTransform)
        _initialStickPosition = _intermediateStickPosition = _stickTransform->anchoredPosition;
    if (_baseTransform) _initialBasePosition = _baseTransform->anchoredPosition;
    ResetStick();
    _oneOverMovementRange = 1.0f / MovementRange;
    if (HideOnRelease) Hide(true);
}

void VirtualJoystick::OnEnable() {
    // Made once, with the names of the first enable, and published again on every later one.
    if (!HorizintalAxis) HorizintalAxis = std::make_unique<VirtualAxis>(scene().axes(), HorizontalAxisName);
    if (!VerticalAxis) VerticalAxis = std::make_unique<VirtualAxis>(scene().axes(), VerticalAxisName);
    HorizintalAxis->Register();
    VerticalAxis->Register();
}

void VirtualJoystick::OnDisable() {
    // A joystick switched off under a finger never hears that finger's release, so it forgets the
    // press now; the piece it holds keeps its state until the joystick or an arrow lets it go.
    if (pressed_) {
        SetPressed(false, 0);
        ResetStick();
        SetAxes(0, 0);
    }
    HorizintalAxis->Unregister();
    VerticalAxis->Unregister();
}

void VirtualJoystick::FixedUpdate() {
    if (drag && FingerRests()) drag->Drag();
}

// Only the first touch is looked at, wherever it is on the screen. On a desktop the mouse that holds
// the joystick counts as a resting finger while it does not move, so that a deflected stick keeps the
// piece going there too.
bool VirtualJoystick::FingerRests() const {
    const platform::Input& in = input();
    if (in.touchCount() > 0) return in.GetTouch(0).phase == platform::TouchPhase::Stationary;
    return pressed_ && pointerId_ == platform::PointerEventData::kMousePointerId && in.GetMouseButton(0) &&
           in.GetAxis("Mouse X") == 0 && in.GetAxis("Mouse Y") == 0;
}

// ---------------------------------------------------------------- pointer events

void VirtualJoystick::OnPointerPressed(platform::PointerEventData& event) {
    if (pressed_ || !_stickTransform || !_baseTransform) return;
    SetPressed(true, event.pointerId);
    if (SnapsToFinger) {
        EventCamera(event);
        _stickTransform->SetPivotScreenPosition(event.position);
        _baseTransform->SetPivotScreenPosition(event.position);
        _intermediateStickPosition = _stickTransform->anchoredPosition;
    } else {
        // Only the stick and the axes: the piece to steer is bound below, and the one bound by an
        // earlier press may no longer be the selected one.
        MoveStick(event);
    }
    if (HideOnRelease) Hide(false);
    drag = SelectedPiece();
    if (drag) drag->Down();
}

void VirtualJoystick::OnInitializePotentialDrag(platform::PointerEventData& event) {
    // The stick follows the finger from its first movement, not from the toolkit's drag threshold.
    event.useDragThreshold = false;
}

void VirtualJoystick::OnDrag(platform::PointerEventData& event) {
    if (!pressed_ || event.pointerId != pointerId_) return;
    MoveStick(event);
    if (drag) drag->Drag();
}

void VirtualJoystick::OnPointerReleased(platform::PointerEventData& event) {
    if (!pressed_ || event.pointerId != pointerId_) return;
    SetPressed(false, 0);
    ResetStick();
    // Both axes read 0 before the piece is dropped.
    if (VerticalAxis) VerticalAxis->Update(0);
    if (HorizintalAxis) HorizintalAxis->Update(0);
    if (HideOnRelease) Hide(true);
    if (drag) event.canceled ? drag->CancelUp() : drag->Up();
}

// ---------------------------------------------------------------- the stick

void VirtualJoystick::MoveStick(const platform::PointerEventData& event) {
    EventCamera(event);
    _stickTransform->SetPivotScreenPosition(event.position);
    Vec2 p = _stickTransform->anchoredPosition;
    if (!Has(JoystickMoveAxis, ControlMovementDirection::Horizontal)) p.x = _intermediateStickPosition.x;
    if (!Has(JoystickMoveAxis, ControlMovementDirection::Vertical)) p.y = _intermediateStickPosition.y;
    _stickTransform->anchoredPosition = p;

    Vec2 d = p - _intermediateStickPosition;
    float m = d.Length();
    if (m > MovementRange) {
        Vec2 n = d / m;
        if (MoveBase && SnapsToFinger) {
            // The base is dragged along, so the stick stays under the finger exactly on the rim.
            Vec2 a = n * (m - MovementRange);
            _baseTransform->anchoredPosition += a;
            _intermediateStickPosition += a;
        } else {
            _stickTransform->anchoredPosition = _intermediateStickPosition + n * MovementRange;
        }
    }
    Vec2 f = _stickTransform->anchoredPosition - _intermediateStickPosition;
    SetAxes(std::clamp(f.x * _oneOverMovementRange, -1.0f, 1.0f),
            std::clamp(f.y * _oneOverMovementRange, -1.0f, 1.0f));
}

void VirtualJoystick::SetAxes(float horizontal, float vertical) {
    if (HorizintalAxis) HorizintalAxis->Update(horizontal);
    if (VerticalAxis) VerticalAxis->Update(vertical);
}

void VirtualJoystick::ResetStick() {
    if (_baseTransform) _baseTransform->anchoredPosition = _initialBasePosition;
    if (_stickTransform) _stickTransform->anchoredPosition = _initialStickPosition;
    _intermediateStickPosition = _initialStickPosition;
}

void VirtualJoystick::Hide(bool isHidden) {
    if (JoystickBase) JoystickBase->gameObject().SetActive(!isHidden);
    if (Stick) Stick->gameObject().SetActive(!isHidden);
}

platform::Camera* VirtualJoystick::EventCamera(const platform::PointerEventData& event) {
    if (event.pressEventCamera) CurrentEventCamera = event.pressEventCamera;
    return CurrentEventCamera;
}

// ---------------------------------------------------------------- the piece

Drags* VirtualJoystick::SelectedPiece() const {
    UIManager* ui = UIManager::Instance();
    UIGameplay* hud = ui ? ui->uiGameplay : nullptr;
    if (!hud || hud->current < 0 || hud->current >= static_cast<int>(hud->pieces.size())) return nullptr;
    platform::Object* piece = hud->pieces[static_cast<size_t>(hud->current)];
    return piece ? piece->GetComponent<Drags>() : nullptr;
}

void VirtualJoystick::SetPressed(bool on, int pointerId) {
    pressed_ = on;
    pointerId_ = pointerId;
    std::erase(held_, this);
    if (on) held_.push_back(this);
}

}  // namespace game
