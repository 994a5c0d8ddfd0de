#pragma once
// A clip: keyframed local position, rotation and scale of the animated object and its descendants,
// named float curves, and events (operation names called at set times). Clips are content, built once at
// boot and shared read-only between animators (by shared_ptr). Times are seconds of clip time.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/KeyframeTrack.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class Transform;

/// An operation name that the animator sends to the components of its object when the clip passes `time`.
struct ClipEvent {
    float time = 0;  ///< seconds [Limit: 0 to the clip's length; clamped]
    std::string operation;
};

/// The curves of one animated object. An empty track leaves that property alone, so a clip that only
/// turns a child never fights the navigation agent that moves the root.
struct TransformCurves {
    std::string path;  ///< "" for the animator's own object, else a child path such as "Door/Left"
    KeyframeTrack<Vec3> position;  ///< local position
    KeyframeTrack<Quat> rotation;  ///< local rotation, each pair of keys joined the shortest way
    KeyframeTrack<Vec3> scale;     ///< local scale

    /// Writes the animated properties at clip time `seconds` to `target`.
    void Apply(Transform& target, float seconds) const;
};

class AnimationClip {
public:
    /// A looping clip needs a length above 0; one of length 0 or less plays once (logged).
    AnimationClip(std::string name, float lengthSeconds, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }  ///< seconds, >= 0
    bool loop() const { return loop_; }

    // Building. Adding keys for a path and property that already has keys replaces them.
    AnimationClip& AddPositionKeys(std::string_view path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& AddRotationKeys(std::string_view path, std::vector<Keyframe<Quat>> keys);
    /// Rotation keys as Euler degrees (z, then x, then y). Neighbouring keys are joined the shortest
    /// way, so a turn of 180 degrees or more needs keys in between.
    AnimationClip& AddEulerKeys(std::string_view path, const std::vector<Keyframe<Vec3>>& degrees);
    AnimationClip& AddScaleKeys(std::string_view path, std::vector<Keyframe<Vec3>> keys);
    /// A named float curve that listeners read through Animator::Value.
    AnimationClip& AddValueKeys(std::string name, std::vector<Keyframe<float>> keys);
    /// Events at equal times fire in the order they were added.
    AnimationClip& AddEvent(float time, std::string operation);

    // Reading.
    const std::vector<TransformCurves>& curves() const { return curves_; }
    const std::vector<ClipEvent>& events() const { return events_; }  ///< in time order
    /// Time since the state began, turned into clip time: wrapped for a looping clip, held at the length
    /// for a one-shot clip.
    float ClipTime(double secondsSinceStart) const;
    /// The named curve at clip time `seconds`; nullopt when the clip has no curve of that name.
    std::optional<float> SampleValue(std::string_view name, float seconds) const;

private:
    struct ValueCurve {
        std::string name;
        KeyframeTrack<float> keys;
    };
    TransformCurves& CurvesFor(std::string_view path);

    std::string name_;
    float length_;
    bool loop_;
    std::vector<TransformCurves> curves_;
    std::vector<ValueCurve> values_;
    std::vector<ClipEvent> events_;
};

}  // namespace platform
