#pragma once
// Chooses how a train's waiting groups are seated and in which order they go, so that as few groups as
// possible pay the bump penalty: a walking person who brushes someone already seated before the first
// person of their own group has arrived. The hint and the built-in player both take the first drop of
// its plan, and the bump forecast of a held group is its walk model applied to that one drop, so what
// the forecast shows, what the hint gives and what the player does rank drops the same way.
//
// The walk is modelled, not simulated. With a `route` on the floor each person follows the way the
// navigation would send them (the game gives the crowd's own paths); without one, a straight line from
// where they wait to a door in the train's platform wall (any door about as near as the nearest) and on
// to their seat. One speed is shared by the whole group, so the group's penalty window closes when its
// shortest walk ends. A seated person nearer to such a walk than the floor's clearance, before that
// moment, counts as a bump. The floor is the plane y = 0 seen from above: positions are (world x, world z).
// Pure computation, any thread the route allows.

#include <array>
#include <functional>
#include <vector>

#include "pieces/PlacementSolver.h"
#include "platform/math/Vec2.h"

namespace game {

class DropPlanner {
public:
    /// Centre distance below which a walker and a seated person touch (their trigger radii, up to 0.3
    /// and 0.38, and the room the navigation path takes when it bends round a taken seat).
    static constexpr float kClearance = 0.8f;
    /// The same along the navigation's own paths: they bend round the bystanders' seats, and the
    /// crowd's walkers sidestep seated people that the path passes a little off. Of the distances tried
    /// over the built-in player's and the soak test's walks (0.15 to 0.6), this one foretold best whom
    /// a walk brushes and whether it costs the penalty.
    static constexpr float kRouteClearance = 0.35f;
    /// Half the width of door opening a walker may cross at, around the door's centre.
    static constexpr float kDoorReach = 0.4f;
    /// Waiting slots are two rows of three: slot k + kSlotsPerRow stands behind slot k, and its people
    /// would have to walk through that group while it still waits, where they can be held up for good.
    static constexpr int kSlotsPerRow = 3;
    /// At most this many seatings are weighed; the first ones the solver finds.
    static constexpr long long kSeatingCap = 20000;

    struct Floor {
        std::array<platform::Vec2, PlacementSolver::kSeats> seats{};  ///< seat n at index n - 1
        std::vector<float> doorX;  ///< centres of the door openings along the platform wall
        float wallZ = 0;           ///< the platform wall's line
        float stopShort = 0;       ///< how far short of a seat's centre people stop (their stopping distance)
        float clearance = kClearance;  ///< kClearance for the door model, kRouteClearance with a route
        /// The way from a waiting spot to a seat's centre, corners in order, both ends included; empty
        /// when there is none (the door model is used then). Unset: the door model for every walk.
        std::function<std::vector<platform::Vec2>(platform::Vec2 from, platform::Vec2 seat)> route;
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
    static Plan Choose(const Floor& floor, PlacementSolver::SeatMask freeSeats,
                       const std::vector<platform::Vec2>& seated,
                       const std::vector<platform::Vec2>& walkedRound, const std::vector<Group>& groups);

    /// What one drop's walks would do: whom of `others` (people on the train) they pass nearer than the
    /// floor's clearance, and whether that happens before the group's first arrival (the penalty).
    /// `arrivesAfter[k]`, when given, is how far `others[k]` still has to walk to its seat: walkers
    /// never touch one another, so a walker that reaches them sooner (at one shared speed) passes by.
    struct Brushes {
        std::vector<size_t> brushed;  ///< indices into `others`, ascending
        bool penalty = false;
    };
    static Brushes Forecast(const Floor& floor, const Group& group, const std::vector<int>& seats,
                            const std::vector<platform::Vec2>& others,
                            const std::vector<float>& arrivesAfter = {});

    /// The walk of one person through the door at `doorX`: waiting spot, the door crossing, the seat.
    static std::array<platform::Vec2, 3> Walk(const Floor& floor, platform::Vec2 from, platform::Vec2 seat,
                                              float doorX);
};

}  // namespace game
