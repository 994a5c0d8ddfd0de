#include "content/world/PersonAnimation.h"

#include "platform/anim/AnimatorController.h"

namespace content {

using platform::AnimationClip;
using platform::Keyframe;
using platform::Vec3;

namespace {

// Every clip keys position, turn and scale of the body, so whatever pose the last clip left behind
// (half-way up a bob, mid-wiggle) is put right by the next one.
using Keys = std::vector<Keyframe<Vec3>>;
// A single key holds its value for the whole clip, which is how a clip resets a channel it does
// not move.
const Keys kStill = {{0, Vec3{0, 0, 0}}};
const Keys kUnit = {{0, Vec3{1, 1, 1}}};

std::shared_ptr<AnimationClip> Idle() {
    auto clip = std::make_shared<AnimationClip>("Idle", 2.4f, true);
    clip->AddPositionKeys("", kStill);
    clip->AddEulerKeys("", kStill);
    // The body widens by 2.5 percent as it sinks by the same share, and the equal first and last
    // keys hide the seam of the loop.
    clip->AddScaleKeys("", {{0, {1, 1, 1}}, {1.2f, {1.025f, 0.975f, 1.025f}}, {2.4f, {1, 1, 1}}});
    return clip;
}

std::shared_ptr<AnimationClip> Vibrate() {
    // The other key times are fixed and run up to 0.38, so the constant has to stay above that for
    // the keys to remain in order.
    const float t = PersonAnimation::kVibrateSeconds;
    auto clip = std::make_shared<AnimationClip>("Vibrate", t, false);
    clip->AddPositionKeys("",
                          {{0, {0, 0, 0}}, {0.12f, {0, 0.12f, 0}}, {0.3f, {0, 0.04f, 0}}, {t, {0, 0, 0}}});
    clip->AddEulerKeys("", {{0, {0, 0, 0}},
                            {0.06f, {0, 0, 12}},
                            {0.14f, {0, 0, -12}},
                            {0.22f, {0, 0, 9}},
                            {0.3f, {0, 0, -7}},
                            {0.38f, {0, 0, 4}},
                            {t, {0, 0, 0}}});
    clip->AddScaleKeys("", {{0, {1, 1, 1}}, {0.12f, {0.94f, 1.08f, 0.94f}}, {t, {1, 1, 1}}});
    clip->AddEvent(t, "AnimBackToIdle");
    return clip;
}

std::shared_ptr<AnimationClip> Walk() {
    auto clip = std::make_shared<AnimationClip>("Walk", 0.56f, true);
    // One loop holds two steps of 0.28 seconds: the body rises at 0.14 and 0.42, leaning 7 degrees
    // to one side and then to the other.
    clip->AddPositionKeys("", {{0, {0, 0, 0}},
                               {0.14f, {0, 0.11f, 0}},
                               {0.28f, {0, 0, 0}},
                               {0.42f, {0, 0.11f, 0}},
                               {0.56f, {0, 0, 0}}});
    clip->AddEulerKeys(
        "",
        {{0, {0, 0, 0}}, {0.14f, {4, 0, 7}}, {0.28f, {0, 0, 0}}, {0.42f, {4, 0, -7}}, {0.56f, {0, 0, 0}}});
    clip->AddScaleKeys("", kUnit);
    return clip;
}

std::shared_ptr<AnimationClip> Squeeze() {
    const float t = PersonAnimation::kSqueezeSeconds;
    auto clip = std::make_shared<AnimationClip>("Squeeze", t, false);
    clip->AddPositionKeys("", kStill);
    clip->AddEulerKeys("", {{0, {0, 0, 0}}, {0.1f, {-8, 0, 0}}, {0.26f, {3, 0, 0}}, {t, {0, 0, 0}}});
    // The squash fades as it swings: height goes to 0.76, overshoots to 1.09, dips to 0.98 and
    // settles at 1, with the width doing the opposite. The last fixed key is at 0.32, so
    // kSqueezeSeconds must stay above it.
    clip->AddScaleKeys("", {{0, {1, 1, 1}},
                            {0.1f, {1.2f, 0.76f, 1.2f}},
                            {0.22f, {0.93f, 1.09f, 0.93f}},
                            {0.32f, {1.02f, 0.98f, 1.02f}},
                            {t, {1, 1, 1}}});
    clip->AddEvent(t, "AnimBackToIdle");
    return clip;
}

// A shake of the head and shoulders: the group will not go where it was dropped. It swings a third of a
// seat's width either way (about 7 dp on a phone at the opening view), big enough to read at a glance.
std::shared_ptr<AnimationClip> Refuse() {
    const float t = 0.5f;
    auto clip = std::make_shared<AnimationClip>("Refuse", t, false);
    clip->AddPositionKeys("", {{0, {0, 0, 0}},
                               {0.06f, {0.35f, 0, 0}},
                               {0.16f, {-0.35f, 0, 0}},
                               {0.26f, {0.25f, 0, 0}},
                               {0.35f, {-0.15f, 0, 0}},
                               {0.43f, {0.06f, 0, 0}},
                               {t, {0, 0, 0}}});
    clip->AddEulerKeys("", {{0, {0, 0, 0}},
                            {0.06f, {0, 24, 0}},
                            {0.16f, {0, -24, 0}},
                            {0.26f, {0, 16, 0}},
                            {0.35f, {0, -9, 0}},
                            {t, {0, 0, 0}}});
    clip->AddScaleKeys("", kUnit);
    clip->AddEvent(t, "AnimBackToIdle");
    return clip;
}

std::shared_ptr<const platform::AnimatorController> Build() {
    auto c = std::make_shared<platform::AnimatorController>();
    c->AddState({"Idle", Idle()});
    // The one-shot states name "Idle" as the state that follows; "Idle" and "Walk" loop and name
    // none. A squeeze that interrupts a walk therefore leads to "Idle", not back to "Walk".
    c->AddState({"Vibrate", Vibrate(), 1, "Idle"});
    c->AddState({"Walk", Walk()});
    c->AddState({"Squeeze", Squeeze(), 1, "Idle"});
    c->AddState({"Refuse", Refuse(), 1, "Idle"});
    c->SetDefaultState("Idle");
    const std::string any(platform::AnimatorController::kAnyState);
    // Only "Walk" and "Squeeze" have triggers. No transition leads to "Vibrate" or "Refuse", so
    // they have to be played by state name, and renaming them breaks such callers.
    c->AddTransition({any, "Walk", "Walk", true});
    c->AddTransition({any, "Squeeze", "Squeeze", true});
    return c;
}

}  // namespace

std::shared_ptr<const platform::AnimatorController> PersonAnimation::Controller() {
    // Clips are read-only once built, so one controller is shared by every scene of the process.
    static const std::shared_ptr<const platform::AnimatorController> controller = Build();
    return controller;
}

}  // namespace content
