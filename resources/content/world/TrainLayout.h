#pragma once
// The measurements of the train that its builder, its clips and its riders share. The carriage hangs
// under the train's root in a frame of its own that lines up with the world when the train stands at the
// platform: x along the platform, y up from the carriage floor (world y 0), z = world z - 11 (the
// middle of the seat rows at z 9, 11 and 13).

#include <array>

#include "content/world/SeatLayout.h"
#include "platform/math/Vec3.h"

namespace content {

struct TrainLayout {
    /// Where boot parks the train, and its turn about y (the game core is given both).
    static constexpr platform::Vec3 kRootPosition{0, 3.5f, 10};
    static constexpr float kRootYaw = -90;
    static constexpr float kCarriageWorldZ = SeatLayout::MiddleZ();

    static constexpr float kHalfLength = 9.8f;  ///< the carriage body, along x
    static constexpr float kHalfWidth = 3.35f;  ///< along z
    static constexpr float kWallHeight = 2.7f;
    static constexpr float kSillHeight = 1.0f;  ///< the platform side is cut away down to this
    static constexpr float kWallThickness = 0.4f;
    /// The ends of the carriage keep their roof: from three quarters of a pitch past the last seat column.
    static constexpr float kRoofedFromX = SeatLayout::LastColumnX() + 0.75f * SeatLayout::kPitchX;
    static constexpr float kNearWallZ = -3.2f;  ///< the platform side, carriage frame
    static constexpr float kFarWallZ = 3.2f;
    /// Door openings on the platform side, centred on seat columns (the first, the fifth and the last) so
    /// their posts stand between seats; each one seat pitch wide.
    static constexpr std::array<float, 3> kDoorX{SeatLayout::ColumnX(0), SeatLayout::ColumnX(4),
                                                 SeatLayout::LastColumnX()};
    static constexpr float kDoorWidth = SeatLayout::kPitchX;
    /// How far along x the train waits out of sight, before it comes in and after it has left.
    static constexpr float kAwayX = 60;
    static constexpr int kRiders = 36;

    /// The carriage's local position under the root for the carriage shifted by `worldX` along x.
    // The seats fit in the carriage: its body along x and its walls across.
    static_assert(SeatLayout::ColumnX(0) - SeatLayout::kPitchX / 2 > -kHalfLength &&
                      SeatLayout::LastColumnX() + SeatLayout::kPitchX / 2 < kHalfLength,
                  "the seat rows fit along the carriage");
    static_assert(SeatLayout::RowZ(0) - kCarriageWorldZ + SeatLayout::kPitchZ / 2 <= kFarWallZ &&
                      SeatLayout::RowZ(SeatLayout::kRows - 1) - kCarriageWorldZ - SeatLayout::kPitchZ / 2 >=
                          kNearWallZ,
                  "the seat rows fit between the walls");
    static_assert(kRoofedFromX < kHalfLength, "the roofed ends lie inside the carriage");

    static platform::Vec3 CarriageLocal(float worldX) {
        // The root turns -90 degrees about y: its local x is world z, its local z is world -x.
        return {kCarriageWorldZ - kRootPosition.z, -kRootPosition.y, -worldX};
    }
};

}  // namespace content
