#pragma once
// The tutorial's hand: it presses on a waiting group, drags it up onto the seats, lets go and starts
// again, on real time. It moves its own element (anchored position, scale and the colour of its
// images); what it shows is made by the tutorial template.

#include <vector>

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace platform {
class Graphic;
}

namespace game {

class TutorialHand : public platform::Component {
public:
    platform::Vec2 from;  ///< where the press happens (anchored position)
    platform::Vec2 to;    ///< where the group is let go
    float pressSeconds = 0.35f;
    float moveSeconds = 1.2f;
    float holdSeconds = 0.45f;
    float fadeSeconds = 0.4f;
    std::vector<platform::Graphic*> fade;  ///< graphics that fade in and out with the hand

    void OnEnable() override;
    void Update() override;

    float cycleSeconds() const { return pressSeconds + moveSeconds + holdSeconds + fadeSeconds; }
    /// Where the hand is `t` seconds into a cycle.
    platform::Vec2 PositionAt(float t) const;

private:
    void Show(float t);
    float clock = 0;
    std::vector<float> alphas;  ///< each faded graphic's own alpha
};

}  // namespace game
