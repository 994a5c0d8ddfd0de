/*
 * Scales the element from a clock that restarts on each activation, so enabling the object again
 * replays the pop and its sound.
 */
#include "screens/StarPop.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "platform/scene/Object.h"
#include "platform/time/Time.h"

namespace game {

void StarPop::OnEnable() {
    clock = 0;
    landed = false;
    transform().SetLocalScale({0, 0, 1});
}

void StarPop::Update() {
    clock += time().unscaledDeltaTime;
    if (!landed && clock >= delay) {
        landed = true;
        if (landSound >= 0)
            if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(landSound);
    }
    float s = ScaleAt(clock - delay, duration);
    transform().SetLocalScale({s, s, 1});
}

// An ease-out-back curve: over the target by about a tenth, then back.
float StarPop::ScaleAt(float t, float duration) {
    if (t <= 0) return 0;
    // This also catches a zero duration before the division below.
    if (t >= duration) return 1;
    // x runs from -1 to 0; halfway, -0.5 gives 1 - 0.338 + 0.425, about 1.09.
    const float x = t / duration - 1;
    constexpr float kOvershoot = 1.70158f;
    return 1 + (kOvershoot + 1) * x * x * x + kOvershoot * x * x;
}

}  // namespace game
