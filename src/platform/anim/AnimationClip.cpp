/*
 * Builds a clip through chained Add calls and answers reads at a given clip time. Transform keys
 * gather in one set of curves per object path, value keys in one curve per name, and events in a
 * list kept sorted on insertion. A player first turns its running time into clip time with
 * ClipTime, then hands that to TransformCurves::Apply and SampleValue.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/Transform.h"

namespace platform {

void TransformCurves::Apply(Transform& target, float seconds) const {
    if (!position.empty()) target.SetLocalPosition(position.Sample(seconds, Vec3::Lerp));
    if (!rotation.empty()) target.SetLocalRotation(rotation.Sample(seconds, Quat::Slerp));
    if (!scale.empty()) target.SetLocalScale(scale.Sample(seconds, Vec3::Lerp));
}

AnimationClip::AnimationClip(std::string name, float lengthSeconds, bool loop)
    : name_(std::move(name)), length_(std::max(0.0f, lengthSeconds)), loop_(loop) {
    if (loop_ && length_ <= 0) {
        // A looping clip of no length would pass its events endlessly in one frame.
        Log::Warn("clip '{}' loops with length {}; it plays once", name_, lengthSeconds);
        loop_ = false;
    }
}

// Finds the path's curves or appends an empty set. The reference points into curves_, so a later
// call that appends can invalidate it; the Add methods assign through it at once.
TransformCurves& AnimationClip::CurvesFor(std::string_view path) {
    for (auto& c : curves_)
        if (c.path == path) return c;
    curves_.push_back({std::string(path)});
    return curves_.back();
}

AnimationClip& AnimationClip::AddPositionKeys(std::string_view path, std::vector<Keyframe<Vec3>> keys) {
    CurvesFor(path).position = KeyframeTrack<Vec3>(std::move(keys));
    return *this;
}

AnimationClip& AnimationClip::AddRotationKeys(std::string_view path, std::vector<Keyframe<Quat>> keys) {
    // Slerp works on unit quaternions, so keys are brought to unit length once here instead of at
    // each sample.
    for (auto& k : keys) k.value = k.value.Normalized();
    CurvesFor(path).rotation = KeyframeTrack<Quat>(std::move(keys));
    return *this;
}

AnimationClip& AnimationClip::AddEulerKeys(std::string_view path,
                                           const std::vector<Keyframe<Vec3>>& degrees) {
    std::vector<Keyframe<Quat>> keys;
    keys.reserve(degrees.size());
    for (const auto& k : degrees) keys.push_back({k.time, Quat::Euler(k.value)});
    return AddRotationKeys(path, std::move(keys));
}

AnimationClip& AnimationClip::AddScaleKeys(std::string_view path, std::vector<Keyframe<Vec3>> keys) {
    CurvesFor(path).scale = KeyframeTrack<Vec3>(std::move(keys));
    return *this;
}

AnimationClip& AnimationClip::AddValueKeys(std::string name, std::vector<Keyframe<float>> keys) {
    for (auto& v : values_)
        if (v.name == name) {
            v.keys = KeyframeTrack<float>(std::move(keys));
            return *this;
        }
    values_.push_back({std::move(name), KeyframeTrack<float>(std::move(keys))});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string operation) {
    // With a length of 2, a time of 3.5 becomes 2 and -1 becomes 0, so playback can reach every
    // event.
    ClipEvent e{std::clamp(time, 0.0f, length_), std::move(operation)};
    // After every event of the same time, so that equal times keep the order of adding.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const ClipEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

float AnimationClip::ClipTime(double secondsSinceStart) const {
    if (secondsSinceStart <= 0) return 0;
    if (!loop_) return static_cast<float>(std::min<double>(secondsSinceStart, length_));
    // The constructor clears loop_ for a length of 0, so the divisor is above 0 here. With length
    // 2, 5 seconds gives 1, and exactly 2 gives 0, the start of the next lap.
    return static_cast<float>(std::fmod(secondsSinceStart, static_cast<double>(length_)));
}

std::optional<float> AnimationClip::SampleValue(std::string_view name, float seconds) const {
    // A curve added with no keys counts as absent, so Animator::Value returns its fallback.
    for (const auto& v : values_)
        if (v.name == name && !v.keys.empty())
            return v.keys.Sample(seconds, [](float a, float b, float f) { return a + (b - a) * f; });
    return std::nullopt;
}

}  // namespace platform
