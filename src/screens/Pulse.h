#pragma once
// A gentle breathing scale on an interface element (the mark on the next stage, the loading dots), on
// real time so that it goes on while the game is paused. Its own look only; it reads and changes
// nothing else.

#include "platform/scene/Component.h"

namespace game {

class Pulse : public platform::Component {
public:
    float amplitude = 0.06f;  ///< fraction of the size added at the peak. [Limit: >= 0]
    float period = 1.2f;      ///< seconds per breath. [Limit: > 0]
    float phase = 0;          ///< seconds of offset, so that neighbours can breathe out of step

    void OnEnable() override;
    void Update() override;

private:
    float clock = 0;
};

}  // namespace game
