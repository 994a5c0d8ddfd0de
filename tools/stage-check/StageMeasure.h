#pragma once
// How hard each stage is, as numbers a designer can compare from one set of stage files to the next:
// per train the seatings, the groups that have only one place in every seating (forced), the spare
// seats, and the share of random drop orders that get stuck (a player who drops the groups in a random
// order, each on a random place it fits, until one no longer fits anywhere). A rush-hour stage is
// measured over the layouts its draw can give, weighted by their odds. Pure computation over records
// the checker has already read and found sound.

#include <iosfwd>
#include <vector>

#include "stages/StageDoor1.h"
#include "stages/StageDoor2.h"
#include "stages/StageDoor3.h"
#include "stages/StageMain.h"
#include "stages/StageRushHour.h"
#include "stages/TrainSeating.h"

namespace tools {

class StageMeasure {
public:
    static constexpr long long kSeatingCap = 100000;  ///< seatings are counted up to here
    static constexpr int kRandomOrders = 4000;        ///< random drop orders tried per train

    struct Train {
        long long seatings = 0;
        bool capped = false;
        int groups = 0;
        int forced = 0;      ///< groups standing on the same seats in every seating
        int spare = 0;       ///< free seats left once every group is seated
        double deadEnd = 0;  ///< share of random drop orders that get stuck, 0..1
    };

    static Train Measure(const game::TrainSeating& layout);

    /// One line per stage: ordinary stages list their three trains, rush-hour stages the weighted mean
    /// of the layouts they can draw. Records past the end of a file are skipped.
    static void Print(std::ostream& out, const std::vector<game::StageMain>& main,
                      const std::vector<game::StageDoor1>& door1, const std::vector<game::StageDoor2>& door2,
                      const std::vector<game::StageDoor3>& door3,
                      const std::vector<game::StageRushHour>& rushHour);
};

}  // namespace tools
