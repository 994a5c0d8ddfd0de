#pragma once
// Keeps a person where it belongs: at its waiting spot while its piece is not on the grid, on its cell
// while its piece is held, and slows a walking person down for the last few units of its walk.

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"

namespace platform {
class NavAgent;
}

namespace game {

class Drags;

class ObjectHoldPosition : public platform::Component {
public:
    static constexpr float kSlowDownDistance = 3.0f;
    static constexpr float kSlowDownBy = 2.0f;
    /// The waiting spot sits this far from the piece's spawn point (the slide from spawn to slot).
    static constexpr float kWaitingOffsetZ = 13.1f;

    platform::Vec3 originalPos{};       ///< waiting reference, set by the pool at every spawn
    platform::Vec3 originalLocalPos{};  ///< local spot in the formation, recorded at start
    bool isSpawned = false;
    bool isMinSpeed = false;

    void Start() override;
    void Update() override;

private:
    void SlowDownNearTheEnd();

    platform::Vec3 gridPos{};
    Drags* drags = nullptr;
    platform::NavAgent* navAgent = nullptr;
};

}  // namespace game
