/*
 * Enumerates the ways to seat all pieces on the free seats, as a depth-first search over seat bit
 * masks. The constructor orders the pieces and lists each one's footings; Search then seats one
 * slot per depth and passes a full choice of footing indexes to a visitor. CountSolutions and
 * ForEachPlacement differ in that visitor, whose false return ends the search. ToPlacement turns
 * the indexes back into seat numbers in the caller's piece order, which the sort has broken.
 */
#include "pieces/PlacementSolver.h"

#include <algorithm>
#include <bit>

#include "pieces/PieceFootprints.h"

namespace game {

PlacementSolver::PlacementSolver(std::vector<int> variants, SeatMask freeSeats)
    : free_(freeSeats & kAllSeats), pieceCount_(variants.size()) {
    for (std::size_t i = 0; i < variants.size(); ++i)
        slots_.push_back({static_cast<int>(i), variants[i], PieceFootprints::People(variants[i]), false,
                          Footings(variants[i])});
    // Large formations first: they have the fewest footings and cut the search soonest. Copies of one
    // variant sit next to each other so that only one order of them is tried.
    std::stable_sort(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) {
        if (a.people != b.people) return a.people > b.people;
        return a.variant < b.variant;
    });
    for (std::size_t i = 1; i < slots_.size(); ++i)
        slots_[i].sameAsPrevious = slots_[i].variant == slots_[i - 1].variant;
    // Suffix sums of the people still to seat: pieces of 6, 3 and 2 give 11, 5, 2, 0. The extra
    // end entry lets the loop read i + 1.
    peopleFrom_.assign(slots_.size() + 1, 0);
    for (std::size_t i = slots_.size(); i-- > 0;) peopleFrom_[i] = peopleFrom_[i + 1] + slots_[i].people;
}

PlacementSolver::SeatMask PlacementSolver::FreeSeats(std::span<const int> row1, std::span<const int> row2,
                                                     std::span<const int> row3) {
    SeatMask free = 0;
    const std::span<const int> rows[kRows] = {row1, row2, row3};
    // A list shorter than the row leaves its other seats not free, and entries past the last
    // column are ignored.
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns && column < static_cast<int>(rows[row].size()); ++column)
            if (rows[row][column] != 0) free |= SeatMask{1} << (SeatNumber(row, column) - 1);
    return free;
}

std::vector<PlacementSolver::SeatMask> PlacementSolver::Footings(int variant) {
    std::vector<SeatMask> footings;
    if (!PieceFootprints::IsVariant(variant)) return footings;
    const int height = PieceFootprints::Rows(variant);
    const int width = PieceFootprints::Columns(variant);
    for (int row = 0; row + height <= kRows; ++row)
        for (int column = 0; column + width <= kColumns; ++column) {
            SeatMask seats = 0;
            for (const FootprintCell& cell : PieceFootprints::Cells(variant))
                seats |= SeatMask{1} << (SeatNumber(row + cell.row, column + cell.column) - 1);
            footings.push_back(seats);
        }
    // Footings are tried in this order, so it helps decide which placement is found first.
    std::sort(footings.begin(), footings.end(),
              [](SeatMask a, SeatMask b) { return std::countr_zero(a) < std::countr_zero(b); });
    return footings;
}

template <typename Visit>
bool PlacementSolver::Search(std::size_t depth, SeatMask free, std::vector<std::size_t>& chosen,
                             Visit& visit) const {
    // True means carry on, false means the visitor wants to stop. A dead end therefore returns
    // true, and with no pieces the visitor is called once with an empty choice.
    if (depth == slots_.size()) return visit(chosen);
    if (peopleFrom_[depth] > std::popcount(free)) return true;
    const Slot& slot = slots_[depth];
    // A copy of the variant just placed takes a later footing than that copy did, so each set of
    // footings is tried once rather than once per order of the copies.
    const std::size_t first = slot.sameAsPrevious ? chosen[depth - 1] + 1 : 0;
    // If the copy before took footing 4, this loop starts at 5. No undo is needed after a try:
    // free is passed by value and chosen[depth] is overwritten.
    for (std::size_t f = first; f < slot.footings.size(); ++f) {
        const SeatMask seats = slot.footings[f];
        if ((seats & free) != seats) continue;
        chosen[depth] = f;
        if (!Search(depth + 1, free & ~seats, chosen, visit)) return false;
    }
    return true;
}

PlacementSolver::Count PlacementSolver::CountSolutions(long long cap) const {
    Count count;
    cap = std::max(cap, 1LL);
    std::vector<std::size_t> chosen(slots_.size(), 0);
    auto visit = [&](const std::vector<std::size_t>&) {
        ++count.solutions;
        // Reaching the cap sets capped even when no further solution exists: with a cap of 5,
        // exactly five solutions report it.
        count.capped = count.solutions >= cap;
        return !count.capped;
    };
    Search(0, free_, chosen, visit);
    return count;
}

PlacementSolver::Placement PlacementSolver::ToPlacement(const std::vector<std::size_t>& footing) const {
    Placement placement(pieceCount_);
    for (std::size_t depth = 0; depth < slots_.size(); ++depth) {
        SeatMask seats = slots_[depth].footings[footing[depth]];
        std::vector<int>& numbers = placement[static_cast<std::size_t>(slots_[depth].piece)];
        // Clearing the lowest set bit each time yields ascending numbers: binary 1010 gives 2,
        // then 4.
        for (; seats != 0; seats &= seats - 1) numbers.push_back(std::countr_zero(seats) + 1);
    }
    return placement;
}

std::optional<PlacementSolver::Placement> PlacementSolver::FindPlacement() const {
    std::vector<Placement> first = Placements(1);
    if (first.empty()) return std::nullopt;
    return std::move(first.front());
}

std::vector<PlacementSolver::Placement> PlacementSolver::Placements(long long cap) const {
    std::vector<Placement> found;
    ForEachPlacement(cap, [&found](Placement&& p) { found.push_back(std::move(p)); });
    return found;
}

void PlacementSolver::ForEachPlacement(long long cap, const std::function<void(Placement&&)>& each) const {
    cap = std::max(cap, 1LL);
    long long given = 0;
    std::vector<std::size_t> chosen(slots_.size(), 0);
    auto visit = [&](const std::vector<std::size_t>& footing) {
        each(ToPlacement(footing));
        // The count is raised after the hand-over, so a cap of 1 delivers one placement and stops;
        // a cap below 1 acts as 1.
        return ++given < cap;
    };
    Search(0, free_, chosen, visit);
}

}  // namespace game
