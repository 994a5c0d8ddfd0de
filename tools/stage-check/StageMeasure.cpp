/*
 * Turns checked stage records into one table row per stage. For each train, the solver enumerates
 * seatings to find the count and the groups that never move, then a seeded simulation plays random
 * drop orders to estimate how often a player gets stuck. Seats are handled as bit masks
 * throughout, so fitting and occupying are single bit operations. The printing step picks the
 * trains of a stage, or the weighted layouts of its draw, and combines their measurements.
 */
#include "StageMeasure.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <ostream>
#include <random>
#include <string>

#include "pieces/PieceFootprints.h"
#include "pieces/PlacementSolver.h"
#include "stages/RushHourDraw.h"

namespace tools {
namespace {

using game::PlacementSolver;
using SeatMask = PlacementSolver::SeatMask;

// Seats are numbered from 1 and seat 1 is bit 0, so {1, 2, 5} gives binary 10011. A seat number of
// 0 would shift by a negative amount.
SeatMask MaskOf(const std::vector<int>& seats) {
    SeatMask mask = 0;
    for (int seat : seats) mask |= SeatMask{1} << (seat - 1);
    return mask;
}

/// One random player: groups in a random order, each on a random place that fits. True when stuck.
bool RandomOrderSticks(const std::vector<std::vector<SeatMask>>& footings, SeatMask free, std::mt19937& rng) {
    std::vector<std::size_t> order(footings.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<SeatMask> fitting;
    for (std::size_t piece : order) {
        fitting.clear();
        for (SeatMask m : footings[piece])
            if ((m & free) == m) fitting.push_back(m);
        // One group without a place ends the try, even if later groups would still fit. Leaving
        // here also keeps `fitting.size() - 1` below from wrapping around.
        if (fitting.empty()) return true;
        free &= ~fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(rng)];
    }
    return false;
}

/// The weight of each layout in one draw of the stage: its range's share of the rolls, spread evenly.
std::vector<double> DrawOdds(int stageIndex, std::size_t layouts) {
    std::vector<double> odds(layouts, 0.0);
    int rollsBefore = 0;
    for (const game::RushHourDraw::Range& range : game::RushHourDraw::Ranges(stageIndex)) {
        const double share =
            static_cast<double>(range.belowRoll - rollsBefore) / game::RushHourDraw::kRollCount;
        rollsBefore = range.belowRoll;
        for (int layout = range.first; layout < range.end; ++layout)
            if (static_cast<std::size_t>(layout) < layouts) odds[layout] += share / (range.end - range.first);
    }
    return odds;
}

std::string Percent(double share) { return fmt::format("{:3.0f} %", share * 100); }

std::string Seatings(const StageMeasure::Train& t) {
    return std::to_string(t.seatings) + (t.capped ? "+" : "");
}

}  // namespace

StageMeasure::Train StageMeasure::Measure(const game::TrainSeating& layout) {
    Train t;
    const std::span<const int> used = layout.UsedPieces();
    const std::vector<int> pieces(used.begin(), used.end());
    const SeatMask free = PlacementSolver::FreeSeats(layout.rows[0], layout.rows[1], layout.rows[2]);
    const PlacementSolver solver(pieces, free);
    t.groups = static_cast<int>(pieces.size());
    int people = 0;
    for (int tag : pieces) people += game::PieceFootprints::People(tag);
    t.spare = std::popcount(free) - people;

    std::vector<SeatMask> first;
    std::vector<bool> moves(pieces.size(), false);
    // Asking for one seating more than the cap tells a train with exactly 100000 seatings from one
    // with more: 100001 sets `capped`, and the count is then cut back to 100000.
    solver.ForEachPlacement(kSeatingCap + 1, [&](PlacementSolver::Placement&& seating) {
        ++t.seatings;
        for (std::size_t p = 0; p < seating.size(); ++p) {
            const SeatMask mask = MaskOf(seating[p]);
            // `first` is filled only during the first seating, one mask per group; later seatings
            // are compared with it, and a single difference marks the group as moving.
            if (first.size() < seating.size())
                first.push_back(mask);
            else if (mask != first[p])
                moves[p] = true;
        }
    });
    t.capped = t.seatings > kSeatingCap;
    t.seatings = std::min(t.seatings, kSeatingCap);
    // Without any seating no group is marked as moving, so counting here would report them all as
    // forced; the guard leaves 0.
    if (t.seatings > 0) t.forced = static_cast<int>(std::count(moves.begin(), moves.end(), false));

    std::vector<std::vector<SeatMask>> footings;
    for (int tag : pieces) footings.push_back(PlacementSolver::Footings(tag));
    // The same stream for every train, so one set of files always measures the same.
    std::mt19937 rng(20);
    int stuck = 0;
    for (int n = 0; n < kRandomOrders; ++n) stuck += RandomOrderSticks(footings, free, rng);
    t.deadEnd = static_cast<double>(stuck) / kRandomOrders;
    return t;
}

void StageMeasure::Print(std::ostream& out, const std::vector<game::StageMain>& main,
                         const std::vector<game::StageDoor1>& door1,
                         const std::vector<game::StageDoor2>& door2,
                         const std::vector<game::StageDoor3>& door3,
                         const std::vector<game::StageRushHour>& rushHour) {
    out << "stage  kind   stars at  seatings              forced  spare     dead ends\n";
    for (std::size_t k = 0; k < main.size(); ++k) {
        const game::StageMain& stage = main[k];
        const std::string thresholds =
            stage.undoCount.size() >= 3
                ? fmt::format("{}/{}/{}", stage.undoCount[0], stage.undoCount[1], stage.undoCount[2])
                : "-";
        if (stage.rushHour != 0) {
            // The draw takes the zero-based stage index, while the printed stage number is `k +
            // 1`.
            const std::vector<double> odds = DrawOdds(static_cast<int>(k), rushHour.size());
            double deadEnd = 0, forced = 0, groups = 0, spare = 0;
            // -1 means no layout measured yet, which a real count can't be.
            long long fewest = -1, most = 0;
            for (std::size_t layout = 0; layout < rushHour.size(); ++layout) {
                // Skipping layouts that can't be drawn keeps them out of the fewest and most
                // seatings and saves solving them.
                if (odds[layout] == 0) continue;
                const Train t = Measure(game::TrainSeating::Of(rushHour[layout]));
                // Odds of 0.25 and 0.75 with dead ends of 0.4 and 0.8 give 0.7. The sums are not
                // divided afterwards, so they are true means only when the odds add up to 1.
                deadEnd += odds[layout] * t.deadEnd;
                forced += odds[layout] * t.forced;
                groups += odds[layout] * t.groups;
                spare += odds[layout] * t.spare;
                fewest = fewest < 0 ? t.seatings : std::min(fewest, t.seatings);
                most = std::max(most, t.seatings);
            }
            out << fmt::format("{:5}  rush   {:8}  {:<20}  {:<6}  {:<8}  {}\n", k + 1, thresholds,
                               fmt::format("{}..{} drawn", fewest, most),
                               fmt::format("{:.1f}/{:.1f}", forced, groups), fmt::format("{:.1f}", spare),
                               Percent(deadEnd));
            continue;
        }
        std::vector<Train> trains;
        if (k < door1.size()) trains.push_back(Measure(game::TrainSeating::Of(door1[k])));
        if (k < door2.size()) trains.push_back(Measure(game::TrainSeating::Of(door2[k])));
        if (k < door3.size()) trains.push_back(Measure(game::TrainSeating::Of(door3[k])));
        std::string seatings, spare;
        int forced = 0, groups = 0;
        double deadEnd = 0;
        for (const Train& t : trains) {
            seatings += (seatings.empty() ? "" : " ") + Seatings(t);
            spare += (spare.empty() ? "" : " ") + std::to_string(t.spare);
            forced += t.forced;
            groups += t.groups;
            // Forced and total groups are summed over the trains, but dead ends are averaged: 0.1,
            // 0.2 and 0.6 print as 30 %. With no trains the loop never runs, so nothing is divided
            // by zero.
            deadEnd += t.deadEnd / static_cast<double>(trains.size());
        }
        out << fmt::format("{:5}  plain  {:8}  {:<20}  {:<6}  {:<8}  {}\n", k + 1, thresholds, seatings,
                           fmt::format("{}/{}", forced, groups), spare, Percent(deadEnd));
    }
}

}  // namespace tools
