/*
 * Builds the train's clips in code and joins them into one controller that is made on first use
 * and then shared. The clips chain by position: parked at x -60, rolling in to 0, then pulling out
 * to 60, with the doors open only between the end of an arrival and the start of a departure.
 * Their paths must match the names TrainTemplate gives the carriage, the doors and the leaves.
 */
#include "content/world/TrainAnimation.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/world/TrainLayout.h"
#include "platform/anim/AnimatorController.h"

namespace content {

using platform::AnimationClip;
using platform::Keyframe;
using platform::Vec3;

namespace {

constexpr int kCurveKeys = 16;
constexpr float kLeafHalf = 0.4f;  ///< a closed leaf's centre from the middle of its opening

std::string DoorPath(size_t door, bool left) {
    return "Carriage/Door" + std::to_string(door + 1) + (left ? "/Left" : "/Right");
}

/// Keys of the carriage moving from `fromX` to `toX` between `start` and `end`, shaped by `ease` (0..1
/// onto 0..1), sampled densely enough to read as a smooth curve.
std::vector<Keyframe<Vec3>> Roll(float start, float end, float fromX, float toX, float (*ease)(float)) {
    std::vector<Keyframe<Vec3>> keys;
    // Runs one past the count, so both ends get an exact key. Times are evenly spaced and only the
    // position is eased: halfway through the arrival, EaseOutCubic gives 0.875, so x is -7.5 at
    // 0.5 s.
    for (int i = 0; i <= kCurveKeys; ++i) {
        float s = static_cast<float>(i) / kCurveKeys;
        float x = fromX + (toX - fromX) * ease(s);
        keys.push_back({start + (end - start) * s, TrainLayout::CarriageLocal(x)});
    }
    return keys;
}

float EaseOutCubic(float s) { return 1 - std::pow(1 - s, 3.0f); }
float EaseInQuad(float s) { return s * s; }

/// Door leaves from `fromOpen` (0 closed, 1 open) to `toOpen` between the two times.
void Doors(AnimationClip& clip, float start, float end, float fromOpen, float toOpen) {
    for (size_t d = 0; d < TrainLayout::kDoorX.size(); ++d)
        for (bool left : {true, false}) {
            float side = left ? -1.0f : 1.0f;
            // Closed, a leaf's centre is 0.4 from the middle; open, it is 0.4 + 0.8 = 1.2, which
            // takes a leaf 0.78 wide clear of the opening's edge at 0.8.
            auto at = [&](float open) {
                return Vec3{side * (kLeafHalf + open * TrainLayout::kDoorWidth * 0.5f), 0, 0};
            };
            clip.AddPositionKeys(DoorPath(d, left), {{start, at(fromOpen)}, {end, at(toOpen)}});
        }
}

std::shared_ptr<AnimationClip> Idle() {
    auto clip = std::make_shared<AnimationClip>("IdleTrain", 0.1f);
    clip->AddPositionKeys("Carriage", {{0, TrainLayout::CarriageLocal(-TrainLayout::kAwayX)}});
    // Equal values at both ends hold the doors shut, so this state sets the whole pose by itself.
    Doors(*clip, 0, 0.1f, 0, 0);
    return clip;
}

std::shared_ptr<AnimationClip> Arrive() {
    auto clip = std::make_shared<AnimationClip>("TrainArrived", TrainAnimation::kArrivalSeconds);
    const float rolled = TrainAnimation::kRollInSeconds;
    clip->AddPositionKeys("Carriage", Roll(0, rolled, -TrainLayout::kAwayX, 0, EaseOutCubic));
    // The leaves slide from 1.05 s to 1.3 s, so UpperAppear comes when they are fully open.
    Doors(*clip, rolled + TrainAnimation::kDoorsPause, TrainAnimation::kArrivalSeconds, 0, 1);
    clip->AddEvent(0, "SoundTrainArrived");
    clip->AddEvent(0, "AnnounceRushHour");
    clip->AddEvent(TrainAnimation::kArrivalSeconds, "UpperAppear");
    return clip;
}

std::shared_ptr<AnimationClip> Depart(const char* name) {
    auto clip = std::make_shared<AnimationClip>(name, TrainAnimation::kDepartSeconds);
    const float doorsShut = TrainAnimation::kDoorsSeconds;
    Doors(*clip, 0, doorsShut, 1, 0);
    // The carriage waits for the doors: they are shut at 0.25 s and it rolls from 0.3 s to 1.0 s.
    clip->AddPositionKeys("Carriage",
                          Roll(doorsShut + TrainAnimation::kDoorsPause, TrainAnimation::kDepartSeconds, 0,
                               TrainLayout::kAwayX, EaseInQuad));
    clip->AddEvent(0, "UpperDis");
    clip->AddEvent(0, "Celebrate");
    return clip;
}

std::shared_ptr<const platform::AnimatorController> Build() {
    auto c = std::make_shared<platform::AnimatorController>();
    c->AddState({"IdleTrain", Idle()});
    c->AddState({"TrainArrived", Arrive()});
    platform::AnimatorState depart{"TrainDepart", Depart("TrainDepart")};
    depart.holdsRequests = true;
    c->AddState(depart);
    platform::AnimatorState last{"LastTrainDepart", Depart("LastTrainDepart")};
    last.holdsRequests = true;
    c->AddState(last);
    c->SetDefaultState("IdleTrain");
    return c;
}

}  // namespace

std::shared_ptr<const platform::AnimatorController> TrainAnimation::Controller() {
    static const std::shared_ptr<const platform::AnimatorController> controller = Build();
    return controller;
}

}  // namespace content
