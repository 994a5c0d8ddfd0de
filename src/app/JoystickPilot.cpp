#include "app/JoystickPilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

namespace app {

using platform::Routine;
using platform::Vec2;
using platform::Vec3;
using platform::Wait;

namespace {

constexpr int kFinger = 0;
constexpr int kTries = 3;
constexpr float kSeatHeight = 0.1f;
// Full deflection until the ghost is this far (world units) from its seat, then proportionally less,
// so the piece slows down instead of overshooting.
constexpr float kEaseDistance = 0.6f;

platform::RectTransform* StickRect(const game::VirtualJoystick& joystick) {
    return joystick.Stick ? joystick.Stick->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

platform::Scene& JoystickPilot::scene() const { return owner_.scene(); }
platform::Input& JoystickPilot::input() const { return owner_.input(); }

Routine JoystickPilot::Frames(int n) {
    for (int i = 0; i < n; ++i) co_await Wait::NextFrame();
}

Routine JoystickPilot::PlacePiece(platform::Object& piece, std::vector<int> seats) {
    failure_.clear();
    game::UIManager* ui = game::UIManager::Instance();
    hud_ = ui ? ui->uiGameplay : nullptr;
    joystick_ = scene().FindObjectOfType<game::VirtualJoystick>();
    auto* drags = piece.GetComponent<game::Drags>();
    if (!hud_ || !joystick_ || !StickRect(*joystick_) || !drags) {
        failure_ = "no HUD, joystick or piece to steer with";
        co_return;
    }
    auto at = std::find(hud_->pieces.begin(), hud_->pieces.end(), &piece);
    if (at == hud_->pieces.end()) {
        failure_ = piece.name + " is not among the HUD's pieces";
        co_return;
    }
    for (int attempt = 0; attempt < kTries && !drags->isPlaced; ++attempt) {
        co_await owner_.StartRoutine(Select(static_cast<int>(at - hud_->pieces.begin())));
        if (!failure_.empty()) co_return;
        co_await owner_.StartRoutine(Steer(*drags, seats));
        if (!failure_.empty()) co_return;
        if (!drags->isPlaced)
            platform::Log::Warn("autoplay: {} was sent back; steering it again", piece.name);
    }
    if (!drags->isPlaced) failure_ = "could not steer " + piece.name + " onto its seats";
}

// ---------------------------------------------------------------- selecting with the arrows

Routine JoystickPilot::Select(int index) {
    const int n = static_cast<int>(hud_->pieces.size());
    for (int taps = 0; hud_->current != index; ++taps) {
        if (taps > n) {
            failure_ = "the arrows never selected piece " + std::to_string(index);
            co_return;
        }
        int right = TapsTo(index, +1), left = TapsTo(index, -1);
        if (right < 0 && left < 0) {
            failure_ = "piece " + std::to_string(index) + " cannot be selected (placed?)";
            co_return;
        }
        co_await owner_.StartRoutine(TapArrow(left < 0 || (right >= 0 && right <= left)));
    }
}

// How many presses of an arrow walking by `step` reach `index`, skipping placed pieces as the HUD
// does; -1 when the walk never gets there.
int JoystickPilot::TapsTo(int index, int step) const {
    const int n = static_cast<int>(hud_->pieces.size());
    int at = hud_->current;
    for (int taps = 1; taps <= n; ++taps) {
        do {
            at = (at + step + n) % n;
        } while (at != index && hud_->pieces[static_cast<size_t>(at)]->GetComponent<game::Drags>()->isPlaced);
        if (at == index) return taps;
    }
    return -1;
}

// A tap with a finger on the arrow's middle when that is what the finger would hit there; otherwise
// (an overlay on top) the button's operation is called as the tap would.
Routine JoystickPilot::TapArrow(bool right) {
    platform::Button* arrow = right ? hud_->rightArrow : hud_->leftArrow;
    platform::Object* target = arrow ? &arrow->gameObject() : nullptr;
    Vec2 at = target ? platform::RectTransform::Of(*target).screenRect().center() : Vec2{};
    platform::Object* hit = target ? platform::UiSystem::Of(scene()).Raycast(at) : nullptr;
    if (!hit || !(hit == target || hit->transform().IsChildOf(target->transform()))) {
        if (right)
            hud_->RightButton();
        else
            hud_->LeftButton();
        co_await Wait::NextFrame();
        co_return;
    }
    input().InjectTouchDown(kFinger, at);
    co_await Wait::NextFrame();
    input().InjectTouchUp(kFinger, at);
    co_await owner_.StartRoutine(Frames(2));
}

// ---------------------------------------------------------------- steering with the stick

Routine JoystickPilot::Steer(game::Drags& drags, std::vector<int> seats) {
    const Vec2 centre = StickCentre();
    const float range = joystick_->MovementRange * PixelsPerUnit();
    finger_ = centre;
    input().InjectTouchDown(kFinger, finger_);
    co_await owner_.StartRoutine(Frames(2));  // the press, then a resting step: the ghosts cast
    if (!joystick_->pressed()) {
        input().InjectTouchUp(kFinger, finger_);
        co_await owner_.StartRoutine(Frames(2));
        failure_ = "the joystick did not take the press";
        co_return;
    }
    const double deadline = owner_.time().time + kSteerSeconds;
    while (!GhostsOver(drags, seats) && owner_.time().time < deadline) {
        Vec3 offset;
        Vec2 deflection;
        if (OffsetToSeat(drags, seats[0], offset)) {
            // Stick x moves the piece along world x, stick y along world z.
            deflection = Vec2{offset.x, offset.z} / kEaseDistance;
            if (deflection.Length() > 1) deflection = deflection.Normalized();
        }
        Vec2 want = centre + deflection * range;
        // A resting finger steers on every fixed step; moving it only when the aim changes keeps it so.
        if (Vec2::Distance(want, finger_) > 0.5f) {
            finger_ = want;
            input().InjectTouchMove(kFinger, finger_);
        }
        co_await Wait::NextFrame();
    }
    // Lifted where it rests, so the release frame moves the piece no further.
    input().InjectTouchUp(kFinger, finger_);
    co_await owner_.StartRoutine(Frames(2));
}

bool JoystickPilot::OffsetToSeat(const game::Drags& drags, int seat, Vec3& offset) const {
    game::GameManager* gm = game::GameManager::Instance();
    game::Drops* cell = gm ? gm->gridDrops[static_cast<size_t>(seat - 1)] : nullptr;
    Vec3 down = drags.mouseRays.direction;
    if (!cell || drags.ghost.empty() || std::fabs(down.y) < 1e-5f) return false;
    // Where ghost 0's cast meets the seats' floor: the ghosts cast along the camera's view.
    Vec3 from = drags.ghost[0]->transform().position();
    float t = (kSeatHeight - from.y) / down.y;
    if (t < 0) return false;
    Vec3 floor = from + down * t;
    offset = cell->transform().position() - floor;
    return true;
}

bool JoystickPilot::GhostsOver(const game::Drags& drags, const std::vector<int>& seats) const {
    game::GameManager* gm = game::GameManager::Instance();
    if (!gm || seats.size() < drags.ghostRayCast.size()) return false;
    for (size_t i = 0; i < drags.ghostRayCast.size(); ++i) {
        const game::ObjectRayCast* caster = drags.ghostRayCast[i];
        game::Drops* cell = gm->gridDrops[static_cast<size_t>(seats[i] - 1)];
        if (!caster || !cell || caster->hitObject != &cell->gameObject()) return false;
    }
    return true;
}

Vec2 JoystickPilot::StickCentre() const { return StickRect(*joystick_)->pivotScreenPosition(); }

float JoystickPilot::PixelsPerUnit() const {
    const platform::RectTransform& stick = *StickRect(*joystick_);
    float units = stick.rect().width();
    return units > 0 ? stick.screenRect().width() / units : 1;
}

}  // namespace app
