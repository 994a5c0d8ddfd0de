#pragma once
// The built-in player of --autoplay: it plays stages through the same pointer path as a person (press
// on a piece where the main camera shows it, drag over several frames until its ghosts cover the seats
// it chose, release), choosing seats and the order of the groups so that the fewest bump (DropPlanner),
// and reports one line per train and per stage on stdout. It reaches each stage from the main menu and
// the stage select as a returning player does, turning pages to it. Every wait counts frames.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/HintPilot.h"
#include "app/JoystickPilot.h"
#include "pieces/DropPlanner.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class Object;
}  // namespace platform

namespace game {
class Drags;
}

namespace app {

class AutoPlayer : public platform::Component {
public:
    int firstStage = 1;
    int lastStage = 1;      ///< the last stage to play (App gives the stage files' last without --stages)
    bool joystick = false;  ///< steer with the HUD's arrows and the on-screen joystick instead of dragging
    bool byHints = false;   ///< every drop is the one the hint button shows
    int trainTimeoutFrames = 90 * 30;  ///< frames a train may take before the run counts as failed
    /// Reports each press and release ("pointer press X Y what", pixels from the top left), each tapped
    /// button's rectangle ("button X0 Y0 X1 Y1 what"), a drag that had to pan the view first ("pointer
    /// pan"), and as each train opens where its seats show ("seat N X Y free|taken"), so another player
    /// can replay the run's touches on a screen of the same size (the browser test does).
    bool tracePointer = false;
    /// Reports each drop's bump forecast as it was let go and whom its walk then bumped ("forecast F
    /// bumped B PIECE: forecast names / bumped names; penalty forecast|not forecast, paid|not paid"), so
    /// the forecast can be held against the real walks.
    bool traceForecast = false;
    std::function<void(const std::string&)> report;  ///< one line of the run's report

    bool finished() const { return finished_; }
    /// The best way on from the present state of the train in play: which waiting group goes to which
    /// seats, in which order (see DropPlanner). No drops when nothing waits or nothing fits. Reads only
    /// the game's services, so anything may ask, player or not.
    static game::DropPlanner::Plan PlanDrops();
    bool failed() const { return failed_; }

    void Start() override;

private:
    platform::Routine Run();
    platform::Routine PlayStage(int stage);
    /// From the main menu or the stage select to `stage`, tapping the real buttons.
    platform::Routine EnterStage(int stage);
    /// From the result screen back to the stage select with its Next button, closing an ad if one covers.
    platform::Routine LeaveResult();
    platform::Routine Tap(platform::Object& target);
    /// Waits until the screen manager is in `state`, for at most `frames` frames.
    platform::Routine WaitForState(int state, int frames);
    /// Turns the stage select's pages with its arrows until `target` (a stage button) is in view.
    platform::Routine TurnPagesTo(platform::Object& target);
    bool OnScreen(platform::Object& target) const;
    platform::Routine PlayTrain(int stage, int train);
    platform::Routine DropPiece(platform::Object& piece, std::vector<int> seats);
    platform::Routine MovePointer(platform::Vec2 to, int frames);
    platform::Routine Frames(int n);

    std::optional<platform::Vec2> AimForSeat(const game::Drags& drags, platform::Camera& cam, int seat) const;
    std::string DescribeDrop(const game::Drags& drags, const std::vector<int>& seats) const;
    platform::Vec3 GrabPoint(game::Drags& drags, platform::Camera& cam);
    void FrameDrag(platform::Camera& cam, platform::Vec3 from, platform::Vec3 to);
    bool GhostsOver(const game::Drags& drags, const std::vector<int>& seats) const;
    static platform::Vec3 SeatPosition(int seat);
    void Say(const std::string& line);
    void TracePointer(const char* what, const std::string& target);
    void TraceSeats();
    void TraceForecast(const game::Drags& drags);
    void Fail(const std::string& why);
    std::string Snapshot() const;

    platform::Vec2 pointer_{};
    HintPilot hints_{*this};
    JoystickPilot pilot_{*this};  ///< a member: its routines outlive the call that starts them
    int penalties_ = 0;           ///< the HUD's count as last seen during the stage
    int rated_ = -1;              ///< the stars the result screen showed for this play, -1 when none was seen
    bool finished_ = false;
    bool failed_ = false;
};

}  // namespace app
