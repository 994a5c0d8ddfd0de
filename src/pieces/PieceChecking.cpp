/*
 * Runs the table's room check on grid; a miss leaves the flag and last anchor untouched.
 */
#include "pieces/PieceChecking.h"

namespace game {

void PieceChecking::GridCheck(int varCheck) {
    if (!PieceFootprints::IsVariant(varCheck)) return;
    if (auto anchor = PieceFootprints::GridCheck(varCheck, grid)) {
        x = anchor->x;
        y = anchor->y;
        isMoveAvail = true;
    }
}

}  // namespace game
