#pragma once
// The seat cell template: one object carrying everything a cell needs, made 30 times at boot at
// y 0.1 turned (-90, 0, 0), so its local z points up. Tag "Grid" on layer 0 (never the people's layer
// 9, which the ghosts' first cast looks through), a thin rounded seat tile with its own white material
// (its colour shows free, taken and placed), a box collider that a 0.25 sphere coming down from a ghost
// reaches, a navigation obstacle (off until a train arrives with the seat taken) and the cell component.

#include "content/world/SeatLayout.h"
#include "platform/math/Vec3.h"

namespace platform {
class Object;
}

namespace content {

class CellTemplate {
public:
    static constexpr const char* kPath = "Prefabs/Grid/Cell";
    static constexpr int kLayer = 0;
    /// The tile across x and along z, world units: most of a seat pitch, a gap to the next seat.
    static constexpr float kTileWidth = 0.9f * SeatLayout::kPitchX;
    static constexpr float kTileDepth = 0.92f * SeatLayout::kPitchZ;
    static_assert(kTileWidth < SeatLayout::kPitchX && kTileDepth < SeatLayout::kPitchZ, "tiles keep apart");
    /// Cell 1 under the cells' parent: each row runs along +x from here by the seat pitch, the next row
    /// one pitch nearer the platform (smaller z).
    static constexpr platform::Vec3 kFirstCell = SeatLayout::kFirstSeat;

    static void Build(platform::Object& root);
};

}  // namespace content
