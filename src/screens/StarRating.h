#pragma once
// The star thresholds of the stage in play and the result screen's rating rule, shared by the HUD and
// the result screen so both read the same three numbers.

#include <array>
#include <optional>

namespace game {

/// t0, t1, t2 of StageMain.undoCount: penalty counts that cost the third, second and first star.
using StarThresholds = std::array<int, 3>;

class StarRating {
public:
    /// The thresholds of StageManager.currStage; nullopt without stage data or with fewer than three.
    static std::optional<StarThresholds> OfStageInPlay();
    /// The rating for a penalty count: 3 up to t0, 2 up to t1, 1 from t2. A count between t1 and t2
    /// (only stages whose thresholds skip numbers have one) is rated 2, as the HUD shows it.
    static int Rate(int count, const StarThresholds& t);
};

}  // namespace game
