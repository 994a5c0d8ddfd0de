#pragma once
// Asks the game for a hint as a player does: a tap on the HUD's hint button through the real input
// queue, then, when the hint costs a rewarded ad, a yes to its question, and watching the ad to its end
// and closing it. The
// autoplayer's --by-hints drops are the hints it reads back; --show-hint asks one for a picture.

#include <string>
#include <vector>

#include "platform/routine/Routine.h"

namespace platform {
class Button;
class Component;
}  // namespace platform

namespace app {

class HintPilot {
public:
    /// The routines run on `owner`, which must outlive them.
    explicit HintPilot(platform::Component& owner) : owner_(owner) {}

    /// Taps the hint button and waits until the hint shows (through its question and an ad when one
    /// plays). Run it with
    /// owner.StartRoutine and await it, then look at failure().
    platform::Routine Ask();
    /// The hinted drop: the waiting slot (0..5) and its seats in the order of its people.
    int slot() const { return slot_; }
    const std::vector<int>& seats() const { return seats_; }
    /// Why the last Ask gave no drop to make; empty when it did.
    const std::string& failure() const { return failure_; }

    static constexpr double kAnswerSeconds = 20;  ///< real seconds an answer may take, ad included

private:
    /// Taps the middle of `button`'s rectangle, as a finger does.
    platform::Routine Tap(platform::Button* button);
    platform::Routine Frames(int n);

    platform::Component& owner_;
    int slot_ = -1;
    std::vector<int> seats_;
    std::string failure_;
};

}  // namespace app
