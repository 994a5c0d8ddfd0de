#pragma once
// Answers a hint from the train as it stands: which waiting group to move and onto which seats, so that
// every group still waiting can be seated afterwards (given a planner, the first drop of its plan: of
// the drops that keep the train solvable, the one expected to cost the fewest bumps); or, when no
// seating of the waiting groups exists, how many of the newest placements must be taken back before one
// does again. Pure computation on seat masks, any thread (the planner's own rules aside).
//
// Take-backs come off the record newest first (an undo, or picking a seated group up, which takes it
// and every later placement back), so the fewest take-backs is the shortest run of newest placements
// whose return makes the train solvable; the oldest group of that run is the one to mark, since taking
// it back by hand takes back the rest of the run with it.
//
// The search is bounded: each answer visits at most `nodeBudget` search nodes in all. A failed
// sub-search is remembered (by the groups left and the seats free), so copies of one variant and
// different orders of the same placements are searched once.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "pieces/DropPlanner.h"
#include "pieces/PlacementSolver.h"

namespace game {

class HintFinder {
public:
    using SeatMask = PlacementSolver::SeatMask;
    /// Default bound of one answer's search. The shipped trains need under a hundred nodes from any state
    /// sampled (bench/HintBench.cpp); a search that runs to the bound still ends within a few ms.
    static constexpr long long kNodeBudget = 20000;

    struct Waiting {
        int slot = 0;     ///< the waiting slot the group stands in (0..5)
        int variant = 0;  ///< its formation, 1..20
    };
    struct Seated {
        int variant = 0;     ///< its formation, 1..20
        SeatMask seats = 0;  ///< the seats its people took
    };

    struct Answer {
        enum class Kind {
            Drop,         ///< move the group in `slot` onto `seats`
            TakeBack,     ///< take back `takeBacks` placements, down to `seatedIndex`
            None,         ///< nothing to seat, or no seating even with every placement taken back
            OutOfBudget,  ///< the search hit its bound before it could answer
        };
        Kind kind = Kind::None;
        int slot = -1;           ///< Drop: the group's waiting slot
        std::vector<int> seats;  ///< Drop: its seats (1..30), ascending, in the order of its people
        int takeBacks = 0;       ///< TakeBack: how many of the newest placements go back (>= 1)
        int seatedIndex = -1;    ///< TakeBack: index in `seated` of the oldest of them, the group to mark
        long long nodes = 0;     ///< search nodes visited for this answer
    };

    explicit HintFinder(long long nodeBudget = kNodeBudget) : budget_(nodeBudget) {}

    /// The ranking of drops that keep the train solvable: the planner's plan from the present train,
    /// whose first drop is the one that costs the fewest expected bumps.
    using Planner = std::function<DropPlanner::Plan()>;

    /// `free`: the seats free now (bystanders and seated groups excluded). `waiting`: the groups still on
    /// the platform. `seated`: the placements of the train, oldest first. With a `planner`, a drop is
    /// the first of its plan; without one (or when it has none), the seating found, farthest row first.
    Answer Find(SeatMask free, std::span<const Waiting> waiting, std::span<const Seated> seated,
                const Planner& planner = {}) const;

    /// One footing per variant (in the order given) that seats them all on `free`, or nothing when none
    /// exists or the budget ran out (`outOfBudget` tells which). `nodes` is raised by the nodes visited.
    static std::optional<std::vector<SeatMask>> Seat(std::span<const int> variants, SeatMask free,
                                                     long long budget, long long& nodes, bool& outOfBudget);

private:
    long long budget_;
};

}  // namespace game
