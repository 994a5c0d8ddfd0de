#pragma once
// A soft round shadow on the floor under its object: a dark disc that fades out towards its rim,
// centred below the object's world position. It stands in for real shadows, which a top-down puzzle
// view does not need, and costs one batched draw for all of them.

#include "platform/scene/Component.h"

namespace platform {

class BlobShadow : public Component {
public:
    float radius = 0.5f;       ///< local units, scaled by the object's horizontal scale. [Limit: > 0]
    float opacity = 0.4f;      ///< darkness at the centre, 0 .. 1
    float floorHeight = 0.0f;  ///< world y of the floor the disc lies on
};

}  // namespace platform
