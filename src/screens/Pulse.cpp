#include "screens/Pulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/Object.h"
#include "platform/time/Time.h"

namespace game {

namespace {

float Beat(float amplitude, float t, float period) {
    return amplitude * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * t / period));
}

}  // namespace

void Pulse::OnEnable() {
    clock = phase;
    burstLeft = 0;
}

void Pulse::Update() {
    const float dt = time().unscaledDeltaTime;
    float s = 1;
    if (burstLeft > 0) {
        // The burst counts down to 0, where a beat ends at the element's own size.
        burstLeft = std::max(0.0f, burstLeft - dt);
        s += Beat(burstAmplitude, burstLeft, burstPeriod);
        if (burstLeft == 0) clock = 0;  // the breathing goes on from its own rest
    } else {
        clock += dt;
        s += Beat(amplitude, clock, period);
    }
    transform().SetLocalScale({s, s, 1});
}

void Pulse::Burst(int beats) { burstLeft = burstPeriod * static_cast<float>(std::max(beats, 0)); }

}  // namespace game
