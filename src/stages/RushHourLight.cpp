#include "stages/RushHourLight.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/render/Light.h"
#include "platform/time/Time.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

namespace {

platform::Color Mix(platform::Color a, platform::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The stage's rush-hour flag stays set after it ends, until the next stage starts; the train parked out
// of sight ("IdleTrain") is what says no stage is being played.
bool RushHourLight::IsRushHourInPlay() {
    const Json* data = Json::Instance;
    const StageManager* stages = StageManager::Instance();
    return data && data->rushHour && stages && stages->anim && !stages->anim->IsInState("IdleTrain");
}

void RushHourLight::Start() {
    share = IsRushHourInPlay() ? 1.0f : 0.0f;
    Apply();
}

void RushHourLight::Update() {
    const float target = IsRushHourInPlay() ? 1.0f : 0.0f;
    if (share == target) return;
    const float step = time().unscaledDeltaTime / fadeSeconds;
    share = target > share ? std::min(target, share + step) : std::max(target, share - step);
    Apply();
}

void RushHourLight::Apply() {
    if (!light) return;
    light->color = Mix(dayColor, rushColor, share);
    light->ambientSky = Mix(dayAmbientSky, rushAmbientSky, share);
}

}  // namespace game
