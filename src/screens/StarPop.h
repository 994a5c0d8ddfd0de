#pragma once
// Makes a star pop in when it becomes active: it stays invisible for `delay` seconds of real time, then
// grows past its size and settles. Giving the three result stars growing delays makes them appear one
// after another, each with its own sound as it lands. Only the element's scale changes.

#include "platform/scene/Component.h"

namespace game {

class StarPop : public platform::Component {
public:
    float delay = 0;         ///< real seconds before it shows. [Limit: >= 0]
    float duration = 0.35f;  ///< real seconds of the pop. [Limit: > 0]
    int landSound = -1;      ///< sound effect played as it pops in; -1 none

    void OnEnable() override;
    void Update() override;

    /// The scale at `t` seconds after the pop began: 0 before, 1 after, past 1 in between.
    static float ScaleAt(float t, float duration);

private:
    float clock = 0;
    bool landed = false;
};

}  // namespace game
