#include "pieces/HintFinder.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <unordered_set>

#include "pieces/PieceFootprints.h"

namespace game {

namespace {

// One search over the groups left (a bit per group) and the seats still free. It seats the most
// constrained group first, the one with the fewest footings that still fit, and fails a node as soon
// as some group has none left or the people left outnumber the free seats.
class SeatSearch {
public:
    using SeatMask = HintFinder::SeatMask;
    /// A node: the groups left and the seats free, each whole, whatever the grid's size.
    struct Key {
        std::uint64_t left = 0;
        SeatMask free = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}(k.left * 0x9E3779B97F4A7C15ull ^
                                              static_cast<std::uint64_t>(k.free));
        }
    };

    SeatSearch(std::span<const int> variants, long long budget) : budget_(budget) {
        for (int v : variants) {
            footings_.push_back(PlacementSolver::Footings(v));
            people_.push_back(PieceFootprints::People(v));
        }
        chosen_.assign(variants.size(), 0);
    }

    bool Run(SeatMask free) {
        std::uint64_t all = footings_.size() >= 64 ? ~0ull : (1ull << footings_.size()) - 1;
        return Visit(all, free & PlacementSolver::kAllSeats);
    }

    const std::vector<SeatMask>& chosen() const { return chosen_; }
    long long nodes() const { return nodes_; }
    bool outOfBudget() const { return outOfBudget_; }

private:
    bool Visit(std::uint64_t left, SeatMask free) {
        if (left == 0) return true;
        if (++nodes_ > budget_) {
            outOfBudget_ = true;
            return false;
        }
        const Key key{left, free};
        if (failed_.contains(key)) return false;
        if (PeopleOf(left) > std::popcount(free)) return Fail(key);
        int pick = -1;
        int fewest = 0;
        for (std::uint64_t rest = left; rest != 0; rest &= rest - 1) {
            const int g = std::countr_zero(rest);
            const int fits = Fitting(g, free);
            if (fits == 0) return Fail(key);
            if (pick < 0 || fits < fewest) {
                pick = g;
                fewest = fits;
            }
        }
        const std::uint64_t next = left & ~(1ull << pick);
        for (SeatMask seats : footings_[static_cast<size_t>(pick)]) {
            if ((seats & free) != seats) continue;
            chosen_[static_cast<size_t>(pick)] = seats;
            if (Visit(next, free & ~seats)) return true;
            if (outOfBudget_) return false;
        }
        return Fail(key);
    }

    bool Fail(const Key& key) {
        failed_.insert(key);
        return false;
    }

    int PeopleOf(std::uint64_t left) const {
        int n = 0;
        for (; left != 0; left &= left - 1) n += people_[static_cast<size_t>(std::countr_zero(left))];
        return n;
    }

    int Fitting(int group, SeatMask free) const {
        int n = 0;
        for (SeatMask seats : footings_[static_cast<size_t>(group)]) n += (seats & free) == seats;
        return n;
    }

    std::vector<std::vector<SeatMask>> footings_;
    std::vector<int> people_;
    std::vector<SeatMask> chosen_;
    std::unordered_set<Key, KeyHash> failed_;
    long long budget_;
    long long nodes_ = 0;
    bool outOfBudget_ = false;
};

std::vector<int> SeatNumbers(HintFinder::SeatMask seats) {
    std::vector<int> numbers;
    for (; seats != 0; seats &= seats - 1) numbers.push_back(std::countr_zero(seats) + 1);
    return numbers;
}

bool IsWaiting(std::span<const HintFinder::Waiting> waiting, int slot) {
    return std::any_of(waiting.begin(), waiting.end(),
                       [slot](const HintFinder::Waiting& w) { return w.slot == slot; });
}

}  // namespace

std::optional<std::vector<HintFinder::SeatMask>> HintFinder::Seat(std::span<const int> variants,
                                                                  SeatMask free, long long budget,
                                                                  long long& nodes, bool& outOfBudget) {
    // The key keeps a bit per group above the 30 seat bits.
    outOfBudget = false;
    if (variants.size() > 64 - PlacementSolver::kSeats) return std::nullopt;
    SeatSearch search(variants, budget);
    bool found = search.Run(free);
    nodes += search.nodes();
    outOfBudget = search.outOfBudget();
    if (!found) return std::nullopt;
    return search.chosen();
}

HintFinder::Answer HintFinder::Find(SeatMask free, std::span<const Waiting> waiting,
                                    std::span<const Seated> seated, const Planner& planner) const {
    Answer answer;
    if (waiting.empty()) return answer;
    std::vector<int> variants;
    for (const Waiting& w : waiting) variants.push_back(w.variant);

    bool outOfBudget = false;
    if (auto seating = Seat(variants, free, budget_, answer.nodes, outOfBudget)) {
        answer.kind = Answer::Kind::Drop;
        if (planner) {
            // The planner seats every waiting group too, so its first drop keeps the train solvable.
            DropPlanner::Plan plan = planner();
            if (!plan.drops.empty() && IsWaiting(waiting, plan.drops.front().slot)) {
                answer.slot = plan.drops.front().slot;
                answer.seats = plan.drops.front().seats;
                return answer;
            }
        }
        // Far rows first, as a careful player does: the group's people then walk past empty seats.
        size_t best = 0;
        for (size_t i = 1; i < seating->size(); ++i)
            if (std::countr_zero((*seating)[i]) < std::countr_zero((*seating)[best])) best = i;
        answer.slot = waiting[best].slot;
        answer.seats = SeatNumbers((*seating)[best]);
        return answer;
    }
    // Take back the newest placements one more at a time: the first run that frees a seating is the
    // shortest one the record allows.
    for (size_t m = 1; m <= seated.size() && !outOfBudget; ++m) {
        const Seated& back = seated[seated.size() - m];
        free |= back.seats;
        variants.push_back(back.variant);
        if (Seat(variants, free, budget_ - answer.nodes, answer.nodes, outOfBudget)) {
            answer.kind = Answer::Kind::TakeBack;
            answer.takeBacks = static_cast<int>(m);
            answer.seatedIndex = static_cast<int>(seated.size() - m);
            return answer;
        }
    }
    answer.kind = outOfBudget ? Answer::Kind::OutOfBudget : Answer::Kind::None;
    return answer;
}

}  // namespace game
