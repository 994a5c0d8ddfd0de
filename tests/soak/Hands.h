#pragma once
// A player's two hands on the booted game, as a phone feeds them in: fingers go through the real touch
// queue, and the finger that goes down while no other is down also drives the mouse, the pointer that
// picks pieces in the world. Every call steps whole frames through the callback given, so the caller can
// look at the game after each one. Also the aiming a player does to drop a group on chosen seats.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "core/GameManager.h"
#include "input/CameraController.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "screens/UIManager.h"

namespace soak {

using platform::Vec2;
using platform::Vec3;

class Hands {
public:
    static constexpr int kFingers = 2;

    Hands(platform::Scene& scene, std::function<void()> frame) : scene_(scene), frame_(std::move(frame)) {}

    // --- fingers; none of these steps a frame ---
    void Down(int finger, Vec2 at) {
        if (down_[finger]) return;
        down_[finger] = true;
        at_[finger] = at;
        input().InjectTouchDown(finger, at);
        if (mouseFinger_ < 0) {
            mouseFinger_ = finger;
            input().InjectMouseMove(at);
            input().InjectMouseButton(0, true);
        }
    }
    void Move(int finger, Vec2 at) {
        if (!down_[finger]) return;
        at_[finger] = at;
        input().InjectTouchMove(finger, at);
        if (mouseFinger_ == finger) input().InjectMouseMove(at);
    }
    void Up(int finger) {
        if (!down_[finger]) return;
        down_[finger] = false;
        input().InjectTouchUp(finger, at_[finger]);
        if (mouseFinger_ == finger) {
            input().InjectMouseButton(0, false);
            mouseFinger_ = -1;
        }
    }
    void LiftAll() {
        for (int f = 0; f < kFingers; ++f) Up(f);
    }
    bool isDown(int finger) const { return down_[finger]; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) frame_();
    }
    /// Down, a frame, up, a frame.
    void Tap(int finger, Vec2 at) {
        Down(finger, at);
        Frames(2);
        Up(finger);
        Frames(2);
    }
    /// The finger glides to `to` over `frames` frames.
    void Glide(int finger, Vec2 to, int frames) {
        Vec2 from = at_[finger];
        for (int i = 1; i <= frames; ++i) {
            Move(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            frame_();
        }
    }

    // --- where things are on the screen ---
    static Vec2 CentreOf(platform::Object& o) { return platform::RectTransform::Of(o).screenRect().center(); }
    game::VirtualJoystick* Joystick() const {
        game::UIManager* ui = game::UIManager::Instance();
        return ui && ui->inGameMenu ? ui->inGameMenu->GetComponentInChildren<game::VirtualJoystick>(true)
                                    : nullptr;
    }
    Vec2 StickCentre() const {
        game::VirtualJoystick* j = Joystick();
        return j ? j->Stick->GetComponent<platform::RectTransform>()->pivotScreenPosition() : Vec2{};
    }
    std::optional<Vec2> OnScreen(Vec3 world) const {
        platform::Camera* cam = platform::Camera::main(scene_);
        if (!cam) return std::nullopt;
        Vec3 s = cam->WorldToScreenPoint(world);
        if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > input().screenWidth || s.y > input().screenHeight)
            return std::nullopt;
        return Vec2{s.x, s.y};
    }
    Vec3 SeatPosition(int seat) const {
        game::Drops* cell = game::GameManager::Instance()->gridDrops[static_cast<size_t>(seat - 1)];
        return cell ? cell->transform().position() : Vec3{};
    }
    /// A spot where the group shows, no button covers it and the pointer's ray meets its collider.
    std::optional<Vec2> GrabPoint(game::Drags& drags) const {
        platform::Camera* cam = platform::Camera::main(scene_);
        if (!cam || !drags.col) return std::nullopt;
        platform::Transform& t = drags.transform();
        Vec3 middle = t.TransformPoint(drags.col->center());
        std::vector<Vec3> spots{middle};
        for (platform::Object* person : drags.child) {
            Vec3 p = person->transform().position();
            spots.push_back({p.x, middle.y, p.z});
        }
        auto& ui = platform::UiSystem::Of(scene_);
        auto& physics = platform::PhysicsWorld::Of(scene_);
        for (Vec3 spot : spots) {
            auto s = OnScreen(spot);
            if (!s || ui.Raycast(*s)) continue;
            auto hit = physics.Raycast(cam->ScreenPointToRay(*s), 1000.0f, platform::PhysicsWorld::kAllLayers,
                                       platform::PhysicsWorld::Triggers::Ignore);
            if (hit && hit->object == &drags.gameObject()) return s;
        }
        return std::nullopt;
    }

    // --- aiming ---
    /// Moves the gameplay camera so that the group and its seats are both in view, as a player pans.
    void Frame(Vec3 from, Vec3 to) const {
        platform::Camera* cam = platform::Camera::main(scene_);
        if (!cam) return;
        platform::Transform& t = cam->transform();
        Vec3 forward = t.forward();
        if (forward.y > -1e-3f) return;
        float middle = (from.z + to.z) * 0.5f;
        float z = middle - (t.position().y - kSeatHeight) * forward.z / -forward.y;
        float s = cam->orthographicSize;
        z = std::clamp(z, s - 21.0f, 16.0f - s);
        Vec3 p = t.position();
        t.SetPosition({0, p.y, z});
    }
    bool GhostsOver(const game::Drags& drags, const std::vector<int>& seats) const {
        for (size_t i = 0; i < seats.size() && i < drags.ghostRayCast.size(); ++i) {
            const game::ObjectRayCast* caster = drags.ghostRayCast[i];
            game::Drops* cell = game::GameManager::Instance()->gridDrops[static_cast<size_t>(seats[i] - 1)];
            if (!caster || !cell || caster->hitObject != &cell->gameObject()) return false;
        }
        return true;
    }
    /// Where the finger must be for ghost 0 to be over `seat`: the ghosts ride rigidly with the piece and
    /// the piece with the finger, so the offset between their floor points stays fixed during a drag.
    std::optional<Vec2> AimFor(const game::Drags& drags, int finger, int seat) const {
        platform::Camera* cam = platform::Camera::main(scene_);
        if (!cam || drags.ghost.empty()) return std::nullopt;
        platform::Ray pointerRay = cam->ScreenPointToRay(at_[finger]);
        auto pointerFloor = OnPlane(pointerRay.origin, pointerRay.direction);
        auto ghostFloor = OnPlane(drags.ghost[0]->transform().position(), drags.mouseRays.direction);
        if (!pointerFloor || !ghostFloor) return std::nullopt;
        Vec3 aim = cam->WorldToScreenPoint(SeatPosition(seat) - (*ghostFloor - *pointerFloor));
        return Vec2{aim.x, aim.y};
    }
    /// Presses the group with `finger` and moves it until its ghosts are over `seats`. The finger stays
    /// down; false when the group could not be pressed or picked up.
    bool Carry(game::Drags& drags, const std::vector<int>& seats, int finger = 0) {
        Frame(drags.transform().position(), SeatPosition(seats.front()));
        frame_();
        auto grab = GrabPoint(drags);
        if (!grab) return false;
        Down(finger, *grab);
        Frames(3);
        if (!drags.isActive) return false;
        // Picking a group up brings the view home; the aim holds once it is there.
        SettleView();
        if (auto aim = AimFor(drags, finger, seats.front())) Glide(finger, *aim, 12);
        for (int wait = 0; wait < 10 && !GhostsOver(drags, seats); ++wait) frame_();
        return true;
    }
    /// A whole drop onto `seats` with up to three tries; true when the group is placed.
    bool DropOnto(game::Drags& drags, const std::vector<int>& seats) {
        for (int attempt = 0; attempt < 3 && !drags.isPlaced; ++attempt) {
            bool carried = Carry(drags, seats);
            Up(0);
            Frames(2);
            if (!carried) Frames(10);
        }
        return drags.isPlaced;
    }

    /// Waits (a second at most) until the gameplay camera is home from a pick-up.
    void SettleView() {
        platform::Camera* cam = platform::Camera::main(scene_);
        auto* view = cam ? cam->GetComponent<game::CameraController>() : nullptr;
        for (int i = 0; i < 30 && view && view->easingHome(); ++i) frame_();
    }

private:
    static constexpr float kSeatHeight = 0.1f;
    static std::optional<Vec3> OnPlane(Vec3 origin, Vec3 direction) {
        if (std::fabs(direction.y) < 1e-5f) return std::nullopt;
        float t = (kSeatHeight - origin.y) / direction.y;
        if (t < 0) return std::nullopt;
        return origin + direction * t;
    }
    platform::Input& input() const { return scene_.input(); }

    platform::Scene& scene_;
    std::function<void()> frame_;
    bool down_[kFingers] = {};
    Vec2 at_[kFingers] = {};
    int mouseFinger_ = -1;
};

}  // namespace soak
