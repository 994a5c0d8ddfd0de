#pragma once
// A gentle breathing scale on an interface element (the mark on the next stage, the loading dots), on
// real time so that it goes on while the game is paused; a burst of a few strong beats points at it. Its own
// look only; it reads and changes nothing else.

#include "platform/scene/Component.h"

namespace game {

class Pulse : public platform::Component {
public:
    float amplitude = 0.06f;  ///< fraction of the size added at the peak. [Limit: >= 0]
    float period = 1.2f;      ///< seconds per breath. [Limit: > 0]
    float phase = 0;          ///< seconds of offset, so that neighbours can breathe out of step

    float burstAmplitude = 0.35f;  ///< the peak of a burst. [Limit: >= 0]
    float burstPeriod = 0.3f;      ///< seconds per beat of a burst. [Limit: > 0]

    void OnEnable() override;
    void Update() override;
    /// A few strong beats, then the gentle breathing again: "look here".
    void Burst(int beats = 2);
    bool bursting() const { return burstLeft > 0; }

private:
    float clock = 0;
    float burstLeft = 0;
};

}  // namespace game
