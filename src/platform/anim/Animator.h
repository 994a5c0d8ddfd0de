#pragma once
// Plays the states of an AnimatorController on its object: poses the object and its descendants from the
// current state's clip, calls the clip's events as named operations of the components on this object
// (Object::SendMessage), takes trigger transitions and the exits at the ends of clips.
//
// Timing. Animators advance in phase 6 of the frame (AnimatorSystem), by the frame's scaled time, or
// unscaled time with `unscaledTime`; only while the object is active in the hierarchy and the component
// enabled. Requests made during a frame (Play, SetTrigger) are seen in that frame's phase 6.
//
// Events. Each event fires exactly once each time the clip's time passes it, in time order, however long
// the frame: a frame that jumps over several events fires all of them, and a looping clip fires every
// lap's events (an event at the length and one at 0 are two events at the lap boundary). Events at time
// 0 fire in the first advance after the state is entered, never inside Play. When an event switches
// the state (Play) or stops the animator, the rest of the old clip's events in that frame do not fire.
// A frame's time left over after a one-shot clip ends runs on in the state that follows.
//
// Poses. Only animated properties are written, and only when the state or its time has moved on: a
// resting animator (a one-shot clip held at its end, speed 0, time scale 0) leaves its transforms alone.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Component.h"

namespace platform {

class Animator : public Component {
public:
    /// A null controller gives an animator that does nothing.
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    bool unscaledTime = false;  ///< advance by real frame time: keeps running at time scale 0
    /// Off (the default): each time the animator comes back on it starts again in the default state
    /// with no triggers set, as a pooled object should. On: it resumes where it stopped.
    bool keepStateOnDisable = false;

    // --- requests ---
    /// Enters the state at once and plays its clip from the start, also when it is the current state.
    /// While a holding state's clip runs (AnimatorState::holdsRequests) the request waits instead and
    /// starts when that clip ends; a later request replaces a waiting one. False (and nothing happens)
    /// when there is no such state (logged) or the animator is not running (inactive, disabled, or not
    /// yet woken).
    bool Play(std::string_view state);
    /// A set trigger stays set until a transition uses it up or it is reset, even in states that have no
    /// transition on it.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    bool IsTriggerSet(std::string_view trigger) const;

    // --- readings ---
    /// "" before the first state is entered (or with no controller).
    const std::string& currentStateName() const;
    bool IsInState(std::string_view state) const { return currentStateName() == state; }
    /// Time in the current state over its clip's length: held at 1 once a one-shot clip has ended;
    /// for a looping clip the whole part counts the laps. 0 for a state without a clip.
    float normalizedTime() const;
    /// The state waiting for a holding clip to end; "" when none.
    const std::string& heldStateName() const;
    /// The current clip's named curve now; `fallback` when it has no curve of that name.
    float Value(std::string_view curve, float fallback = 0) const;
    const AnimatorController* controller() const { return controller_.get(); }

    /// Calls `listener(stateName)` whenever a state is entered (for visual-only followers: they must not
    /// destroy this animator). Returns an id for RemoveStateListener.
    int AddStateListener(std::function<void(const std::string&)> listener);
    void RemoveStateListener(int id);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;
    static constexpr int kMaxEntriesPerFrame = 8;  ///< stops a ring of zero-length clips from spinning

    void Advance(float seconds);
    std::optional<double> Run(double seconds);
    void FireOnce(const AnimationClip& clip, double from, double to, bool closedFrom,
                  unsigned long long entry);
    void FireLooping(const AnimationClip& clip, double from, double to, bool closedFrom,
                     unsigned long long entry);
    bool Fire(const ClipEvent& e, double at, unsigned long long entry);
    void TakeTriggerTransition();
    void Request(int state);
    void Enter(int state);
    bool Holding() const;
    bool Interrupted(unsigned long long entry) const;
    int NextAfterEnd(const AnimatorState& s);
    void Pose();
    void Bind(const AnimationClip& clip);
    void WarnOnce(const std::string& what);

    std::shared_ptr<const AnimatorController> controller_;
    int current_ = -1;
    double time_ = 0;                 ///< seconds of clip time since the state was entered, not wrapped
    bool entryPending_ = false;       ///< the events at the start of the clip are still to fire
    unsigned long long entries_ = 0;  ///< grows at every entry; tells an event walk its clip was left
    int held_ = -1;                   ///< state waiting for a holding clip to end
    std::vector<std::string> triggers_;
    bool running_ = false;  ///< registered with the AnimatorSystem (between OnEnable and OnDisable)
    bool begun_ = false;    ///< the default state has been entered once
    unsigned long long posedEntry_ = 0;
    double posedTime_ = -1;
    // The transforms the posed clip's curves drive, found by path once per clip and tree shape.
    const AnimationClip* boundClip_ = nullptr;
    unsigned long long boundStamp_ = 0;
    std::vector<Transform*> bound_;
    std::vector<std::pair<int, std::function<void(const std::string&)>>> listeners_;
    int nextListenerId_ = 1;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace platform
