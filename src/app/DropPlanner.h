#pragma once
// Chooses how a train's waiting groups are seated and in which order they go, so that as few groups as
// possible pay the bump penalty: a walking person who brushes someone already seated before the first
// person of their own group has arrived. Used by the built-in player for a whole train, and by anything
// that wants the best next drop from the present state (the first drop of the plan).
//
// The walk is modelled, not simulated: each person goes in a straight line from where they wait to a
// door in the train's platform wall (any door about as near as the nearest) and on to their seat, at one
// speed shared by their whole group, so the group's penalty window closes when its shortest walk ends. A
// seated person nearer to such a walk than kClearance, before that moment, counts as a bump. The floor is
// the plane y = 0 seen from above: positions are (world x, world z). Pure computation, any thread.

#include <array>
#include <vector>

#include "pieces/PlacementSolver.h"
#include "platform/math/Vec2.h"

namespace app {

class DropPlanner {
public:
    /// Centre distance below which a walker and a seated person touch (their trigger radii, up to 0.3
    /// and 0.38, and the room the navigation path takes when it bends round a taken seat).
    static constexpr float kClearance = 0.8f;
    /// Half the width of door opening a walker may cross at, around the door's centre.
    static constexpr float kDoorReach = 0.4f;
    /// Waiting slots are two rows of three: slot k + kSlotsPerRow stands behind slot k, and its people
    /// would have to walk through that group while it still waits, where they can be held up for good.
    static constexpr int kSlotsPerRow = 3;
    /// At most this many seatings are weighed; the first ones the solver finds.
    static constexpr long long kSeatingCap = 20000;

    struct Floor {
        std::array<platform::Vec2, game::PlacementSolver::kSeats> seats{};  ///< seat n at index n - 1
        std::vector<float> doorX;  ///< centres of the door openings along the platform wall
        float wallZ = 0;           ///< the platform wall's line
        float stopShort = 0;       ///< how far short of a seat's centre people stop (their stopping distance)
    };
    struct Group {
        int slot = 0;                        ///< the waiting slot, 0..5
        int variant = 0;                     ///< the piece's tag, 1..20
        std::vector<platform::Vec2> people;  ///< where each person waits, in the piece's order
    };
    struct Drop {
        int slot = 0;
        std::vector<int> seats;  ///< seat of each person, in the piece's order
    };
    struct Plan {
        std::vector<Drop> drops;  ///< in the order to drop them
        int bumps = 0;            ///< groups expected to pay the penalty
        float nearness = 0;       ///< how close the walks come to seated people overall (lower is safer)
    };

    /// The best plan for `groups` on the seats in `freeSeats`, with people already seated at `seated`
    /// and bystanders at `walkedRound` (their seats are obstacles that walks bend round: they only make
    /// a walk tighter, never a bump); no drops when the groups cannot all be seated.
    static Plan Choose(const Floor& floor, game::PlacementSolver::SeatMask freeSeats,
                       const std::vector<platform::Vec2>& seated,
                       const std::vector<platform::Vec2>& walkedRound, const std::vector<Group>& groups);

    /// The walk of one person through the door at `doorX`: waiting spot, the door crossing, the seat.
    static std::array<platform::Vec2, 3> Walk(const Floor& floor, platform::Vec2 from, platform::Vec2 seat,
                                              float doorX);
};

}  // namespace app
