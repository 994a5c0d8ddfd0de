#pragma once
// One keyframed curve of a clip: keys in time order, sampled between its two neighbouring keys. Before
// the first key the curve holds the first value, after the last key the last value.

#include <algorithm>
#include <vector>

namespace platform {

template <typename T>
struct Keyframe {
    float time = 0;  ///< seconds of clip time
    T value{};
};

template <typename T>
class KeyframeTrack {
public:
    KeyframeTrack() = default;
    /// Keys may come in any order; equal times keep the order given (the later one wins after it).
    explicit KeyframeTrack(std::vector<Keyframe<T>> keys) : keys_(std::move(keys)) {
        std::stable_sort(keys_.begin(), keys_.end(),
                         [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
    }

    bool empty() const { return keys_.empty(); }
    const std::vector<Keyframe<T>>& keys() const { return keys_; }

    /// The value at `time`; `blend(a, b, f)` interpolates with f in [0, 1]. Must not be called when empty.
    template <typename Blend>
    T Sample(float time, Blend blend) const {
        auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](float t, const Keyframe<T>& k) { return t < k.time; });
        if (after == keys_.begin()) return keys_.front().value;
        if (after == keys_.end()) return keys_.back().value;
        const Keyframe<T>& a = *(after - 1);
        const Keyframe<T>& b = *after;
        float span = b.time - a.time;
        return span > 0 ? blend(a.value, b.value, (time - a.time) / span) : b.value;
    }

private:
    std::vector<Keyframe<T>> keys_;
};

}  // namespace platform
