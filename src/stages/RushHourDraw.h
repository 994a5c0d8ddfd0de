#pragma once
// Which rush-hour layouts a stage can draw. Only four stage indexes roll a layout (4, 9, 14, 19, shown as
// stages 5, 10, 15, 20); the later ones draw more often from the harder first nine layouts, and the last
// from those or from the hardest four (15 to 18). Layout 14 is never drawn. Within one stage a layout
// already given to an earlier train is not given again: a draw that repeats one is drawn again among
// the range's layouts not yet given. The rush-hour controller's draw and the stage data checks read this
// one table, so the data is checked against what is played.

#include <span>
#include <vector>

namespace game {

class RushHourDraw {
public:
    /// A half-open range of layout indexes [first, end), drawn when the roll (0..9) is below `belowRoll`
    /// (the first matching entry wins; the last entry of a stage takes every roll).
    struct Range {
        int belowRoll = 10;
        int first = 0;
        int end = 0;
    };
    static constexpr int kRollCount = 10;      ///< the roll is a whole number 0..9
    static constexpr int kLayoutsNeeded = 19;  ///< the draw reaches layouts 0..18

    /// The ranges of a stage index, in the order they are tested; empty for an index that does not draw
    /// (a rush-hour stage there keeps whatever layout was drawn last).
    static const std::vector<Range>& Ranges(int stageIndex);
    static bool Draws(int stageIndex) { return !Ranges(stageIndex).empty(); }
    /// The layout indexes a rush-hour stage at this index can be given: those of its ranges, or for an
    /// index that does not draw every layout some earlier draw can have left (0 to 18).
    static std::vector<int> Reachable(int stageIndex);
    /// The layouts of [range.first, range.end) not in `given`, in order: what a repeated draw picks
    /// from. Every range holds more layouts than a stage has trains, so this is never empty within a
    /// stage.
    static std::vector<int> NotYetGiven(const Range& range, std::span<const int> given);
};

}  // namespace game
