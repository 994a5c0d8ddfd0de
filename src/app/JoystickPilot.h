#pragma once
// The joystick player of --autoplay --joystick: instead of dragging a piece, it selects it with the
// HUD's arrows (tapping the real buttons with a finger), puts a finger on the joystick's stick, deflects
// the stick towards the seats until every ghost of the piece is over its seat (a closed loop on the
// ghosts' casts, easing off as the piece comes close), and lifts the finger where it rests. All input
// goes through the real touch queue, the interface toolkit and the joystick.

#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/routine/Routine.h"

namespace platform {
class Component;
class Input;
class Object;
class Scene;
}  // namespace platform

namespace game {
class Drags;
class UIGameplay;
class VirtualJoystick;
}  // namespace game

namespace app {

class JoystickPilot {
public:
    /// The routines run on `owner`, which must outlive them.
    explicit JoystickPilot(platform::Component& owner) : owner_(owner) {}

    /// Places `piece` so that person i sits on seat `seats[i]` (1..30); up to three tries. Run it with
    /// owner.StartRoutine and await it, then look at failure().
    platform::Routine PlacePiece(platform::Object& piece, std::vector<int> seats);
    /// Why the last PlacePiece did not place its piece; empty when it did.
    const std::string& failure() const { return failure_; }

    static constexpr double kSteerSeconds = 20;  ///< game seconds one try may steer

private:
    platform::Routine Select(int index);
    platform::Routine TapArrow(bool right);
    platform::Routine Steer(game::Drags& drags, std::vector<int> seats);
    platform::Routine Frames(int n);

    int TapsTo(int index, int step) const;
    bool GhostsOver(const game::Drags& drags, const std::vector<int>& seats) const;
    /// How far ghost 0's cast lands from seat `seat` on the floor (x, z), or false before its first cast.
    bool OffsetToSeat(const game::Drags& drags, int seat, platform::Vec3& offset) const;
    platform::Vec2 StickCentre() const;
    float PixelsPerUnit() const;

    platform::Scene& scene() const;
    platform::Input& input() const;

    platform::Component& owner_;
    std::string failure_;
    game::UIGameplay* hud_ = nullptr;
    game::VirtualJoystick* joystick_ = nullptr;
    platform::Vec2 finger_{};
};

}  // namespace app
