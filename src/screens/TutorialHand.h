#pragma once
// The tutorial's hand shows the real gesture on the real scene: it presses on the first waiting
// group, moves a short way up the platform, and the group's preview (drawn as the ghosts look) rides
// ahead of it onto free seats, turns green and snaps there; then it lifts and starts again, on real
// time. Everything is worked out from the scene each frame, the way a drag works: the group's ghosts
// hover over the yellow line at their places in the formation (2.5 above the people), and a drag
// moves them by exactly as much on the screen as the finger moves, so the finger must move by the gap
// between a ghost's hover point and its seat. Until a group stands in its slot the hand stays hidden.

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Graphic;
class Object;
}  // namespace platform

namespace game {

class Drags;

class TutorialHand : public platform::Component {
public:
    float pressSeconds = 0.35f;
    float moveSeconds = 1.1f;
    float holdSeconds = 0.7f;
    float fadeSeconds = 0.4f;
    std::vector<platform::Graphic*> fade;        ///< the hand's graphics, faded in and out with it
    std::vector<platform::Object*> ghosts;       ///< preview marks, one per person at most (template)
    std::vector<platform::Graphic*> ghostLooks;  ///< their images: hovering look, then the seat look
    std::vector<platform::Graphic*> ghostMarks;  ///< a tick on each, shown once they sit on seats
    platform::Vec2 fingertip{-10, 80};           ///< from the hand's middle to its fingertip, canvas units

    // The gesture, refreshed every frame (screen pixels, origin bottom left).
    bool ready = false;       ///< a group waits in its slot and has a free place on the seats
    platform::Vec2 from, to;  ///< where the press happens and where the finger lets go
    std::vector<int> seats;   ///< the cells (1 to 30) the group lands on, in formation order

    void OnEnable() override;
    void Update() override;

    float cycleSeconds() const { return pressSeconds + moveSeconds + holdSeconds + fadeSeconds; }
    /// Where the fingertip is `t` seconds into a cycle.
    platform::Vec2 PositionAt(float t) const;

    /// The first group of the train still waiting in its slot, or none.
    static Drags* WaitingGroup();

private:
    bool Plan();
    void Show(float t);
    void Hide();

    float clock = 0;
    std::vector<float> alphas;           ///< each faded graphic's own alpha
    std::vector<platform::Vec2> hover;   ///< each ghost's hover point on the screen before the drag
    std::vector<platform::Vec2> seatAt;  ///< each target seat on the screen
};

}  // namespace game
