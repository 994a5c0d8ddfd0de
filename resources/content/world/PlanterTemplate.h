#pragma once
// The platform decoration "Prefabs/Props/Planter" (boot places eight): a long terracotta planter with a
// clipped hedge and a few flowers, its long side along its local z. A navigation obstacle makes walking
// people steer round it; a trigger on the people's layer 9 makes the ones who brush it squeeze.

#include <array>

#include "platform/math/Vec3.h"

namespace platform {
class Object;
}

namespace content {

class PlanterTemplate {
public:
    static constexpr const char* kPath = "Prefabs/Props/Planter";
    static constexpr int kLayer = 9;
    static constexpr float kWidth = 1.1f;
    static constexpr float kLength = 2.3f;
    /// Where boot sets them down: four near the platform's side edges, long side along z, then four by
    /// the train, turned a quarter to run along it.
    static constexpr std::array<platform::Vec3, 4> kBySides{
        {{-10.1f, 0, -5}, {10.1f, 0, -5}, {-10.1f, 0, -12}, {10.1f, 0, -12}}};
    static constexpr std::array<platform::Vec3, 4> kByTrain{
        {{-10, 0, 5.4f}, {10, 0, 5.4f}, {-4.9f, 0, 5.4f}, {4.9f, 0, 5.4f}}};
    static constexpr float kByTrainYaw = 90;

    static void Build(platform::Object& root);
};

}  // namespace content
