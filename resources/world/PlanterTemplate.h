#pragma once
// The platform decoration "Prefabs/Props/Planter" (boot places eight): a long terracotta planter with a
// clipped hedge and a few flowers, its long side along its local z. A navigation obstacle makes walking
// people steer round it; a trigger on the people's layer 9 makes the ones who brush it squeeze.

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

    static void Build(platform::Object& root);
};

}  // namespace content
