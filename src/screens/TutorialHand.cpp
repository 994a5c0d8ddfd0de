#include "screens/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace game {

namespace {

float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

void TutorialHand::OnEnable() {
    clock = 0;
    if (alphas.size() != fade.size()) {
        alphas.clear();
        for (platform::Graphic* g : fade) alphas.push_back(g ? g->color.a : 1);
    }
    Show(0);
}

void TutorialHand::Update() {
    clock = std::fmod(clock + time().unscaledDeltaTime, cycleSeconds());
    Show(clock);
}

platform::Vec2 TutorialHand::PositionAt(float t) const {
    float k = SmoothStep((t - pressSeconds) / moveSeconds);
    return from + (to - from) * k;
}

// Press: the hand sinks a little; move; hold on the seats; then it lifts and fades before the next go.
void TutorialHand::Show(float t) {
    platform::RectTransform::Of(gameObject()).anchoredPosition = PositionAt(t);
    const float pressEnd = pressSeconds, releaseAt = pressSeconds + moveSeconds + holdSeconds;
    float pressed = t < pressEnd    ? SmoothStep(t / pressSeconds)
                    : t < releaseAt ? 1
                                    : 1 - SmoothStep((t - releaseAt) / 0.15f);
    float s = 1 - 0.12f * pressed;
    transform().SetLocalScale({s, s, 1});
    float alpha = t < 0.2f        ? t / 0.2f
                  : t > releaseAt ? 1 - std::clamp((t - releaseAt) / fadeSeconds, 0.0f, 1.0f)
                                  : 1;
    for (size_t i = 0; i < fade.size(); ++i)
        if (fade[i]) fade[i]->color.a = alphas[i] * alpha;
}

}  // namespace game
