#pragma once
// One entry of the piece pool's plan: a variant and how many copies of it to make.

namespace game {

struct PieceStruct {
    int tag = 0;   ///< the piece variant, 1..20
    int size = 0;  ///< copies to make; 3 for every variant
};

}  // namespace game
