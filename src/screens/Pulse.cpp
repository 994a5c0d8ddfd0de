/*
 * Swings the scale between 1 and 1 + amplitude on a cosine: by default, 0.6 seconds in gives 1.06.
 */
#include "screens/Pulse.h"

#include <cmath>
#include <numbers>

#include "platform/scene/Object.h"
#include "platform/time/Time.h"

namespace game {

void Pulse::OnEnable() { clock = phase; }

void Pulse::Update() {
    clock += time().unscaledDeltaTime;
    float s = 1 + amplitude * 0.5f * (1 - std::cos(2 * std::numbers::pi_v<float> * clock / period));
    transform().SetLocalScale({s, s, 1});
}

}  // namespace game
