#include "platform/anim/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimatorSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {
const std::string kNoState;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {}

Animator::~Animator() {
    // The scene switches every component off before freeing it; this only guards a missed OnDisable.
    if (running_)
        if (auto* system = scene().GetSystem<AnimatorSystem>()) system->Unregister(*this);
}

// ---------------------------------------------------------------- lifecycle

void Animator::OnEnable() {
    AnimatorSystem::Of(scene()).Register(*this);
    running_ = true;
    if (!controller_ || (begun_ && keepStateOnDisable)) return;
    begun_ = true;
    triggers_.clear();
    current_ = -1;
    if (int d = controller_->defaultState(); d >= 0) Enter(d);
}

void Animator::OnDisable() {
    running_ = false;
    AnimatorSystem::Of(scene()).Unregister(*this);
}

// ---------------------------------------------------------------- requests

bool Animator::Play(std::string_view state) {
    if (!running_ || !controller_) return false;
    int i = controller_->FindState(state);
    if (i < 0) {
        WarnOnce(fmt::format("has no state '{}'", state));
        return false;
    }
    Request(i);
    return true;
}

void Animator::SetTrigger(std::string_view trigger) {
    if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::Request(int state) {
    if (Holding())
        held_ = state;
    else
        Enter(state);
}

bool Animator::Holding() const {
    if (current_ < 0) return false;
    const AnimatorState& s = controller_->state(current_);
    return s.holdsRequests && s.clip && !s.clip->loop() && (entryPending_ || time_ < s.clip->length());
}

void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    entryPending_ = true;
    ++entries_;
    held_ = -1;
    // Copies: a listener may add or remove listeners, or request another state.
    const std::string name = controller_->state(state).name;
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(name);
}

// ---------------------------------------------------------------- readings

const std::string& Animator::currentStateName() const {
    return current_ < 0 ? kNoState : controller_->state(current_).name;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const AnimatorState& s = controller_->state(current_);
    if (!s.clip) return 0;
    float length = s.clip->length();
    if (length <= 0) return entryPending_ ? 0.0f : 1.0f;
    double n = time_ / length;
    return static_cast<float>(s.clip->loop() ? n : std::min(n, 1.0));
}

const std::string& Animator::heldStateName() const {
    return held_ < 0 ? kNoState : controller_->state(held_).name;
}

float Animator::Value(std::string_view curve, float fallback) const {
    if (current_ < 0) return fallback;
    const AnimatorState& s = controller_->state(current_);
    if (!s.clip) return fallback;
    return s.clip->SampleValue(curve, s.clip->ClipTime(time_)).value_or(fallback);
}

int Animator::AddStateListener(std::function<void(const std::string&)> listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Animator::RemoveStateListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

// ---------------------------------------------------------------- advancing

void Animator::Advance(float seconds) {
    if (current_ < 0) return;
    TakeTriggerTransition();
    double remaining = std::max(0.0f, seconds);
    for (int hop = 0; hop < kMaxEntriesPerFrame; ++hop) {
        std::optional<double> left = Run(remaining);
        if (!left) break;
        remaining = *left;
    }
    if (running_ && !gameObject().IsDestroyed()) Pose();
}

void Animator::TakeTriggerTransition() {
    if (triggers_.empty() || Holding()) return;  // a holding clip keeps the triggers for after its end
    const std::string& here = controller_->state(current_).name;
    // Transitions from any state come first, as their triggers (a squeeze) interrupt whatever plays.
    for (bool fromAny : {true, false})
        for (const AnimatorTransition& t : controller_->transitions()) {
            if ((t.from == AnimatorController::kAnyState) != fromAny || (!fromAny && t.from != here))
                continue;
            if (!IsTriggerSet(t.trigger)) continue;
            int to = controller_->FindState(t.to);
            if (to < 0) {
                WarnOnce(fmt::format("has a transition to a missing state '{}'", t.to));
                continue;
            }
            if (fromAny && !t.canTransitionToSelf && to == current_) continue;
            ResetTrigger(t.trigger);
            Enter(to);
            return;
        }
}

// Plays the current state for `seconds`. Returns the seconds left over when its one-shot clip ended and
// another state was entered; nullopt when the frame's time is used up or the walk must stop.
std::optional<double> Animator::Run(double seconds) {
    const AnimatorState& s = controller_->state(current_);
    const unsigned long long entry = entries_;
    const double from = time_;
    const bool closedFrom = entryPending_;  // at entry, events at exactly time 0 are due too
    entryPending_ = false;
    const double to = from + seconds * s.speed;
    if (!s.clip) {
        time_ = to;
        return std::nullopt;
    }
    const AnimationClip& clip = *s.clip;
    if (clip.loop()) {
        FireLooping(clip, from, to, closedFrom, entry);
        if (!Interrupted(entry)) time_ = to;
        return std::nullopt;
    }
    const double length = clip.length();
    const double end = std::min(to, length);
    FireOnce(clip, from, end, closedFrom, entry);
    if (Interrupted(entry)) return std::nullopt;
    time_ = end;
    bool endsNow = to >= length && (from < length || closedFrom);
    if (!endsNow) return std::nullopt;
    int next = NextAfterEnd(s);
    if (next < 0) return std::nullopt;
    double left = s.speed > 0 ? (to - length) / s.speed : 0;
    Enter(next);
    return left;
}

int Animator::NextAfterEnd(const AnimatorState& s) {
    if (held_ >= 0) return held_;  // a waiting request comes before the state's own exit
    if (s.exitTo.empty()) return -1;
    int next = controller_->FindState(s.exitTo);
    if (next < 0) WarnOnce(fmt::format("state '{}' exits to a missing state '{}'", s.name, s.exitTo));
    return next;
}

void Animator::FireOnce(const AnimationClip& clip, double from, double to, bool closedFrom,
                        unsigned long long entry) {
    for (const ClipEvent& e : clip.events()) {
        double at = e.time;
        if (at > to) return;
        if (at < from || (at == from && !closedFrom)) continue;
        if (!Fire(e, at, entry)) return;
    }
}

void Animator::FireLooping(const AnimationClip& clip, double from, double to, bool closedFrom,
                           unsigned long long entry) {
    if (clip.events().empty()) return;
    const double length = clip.length();
    // Lap by lap in time order; an event at the length belongs to the lap that it closes.
    for (double lap = std::floor(from / length); lap * length <= to; ++lap)
        for (const ClipEvent& e : clip.events()) {
            double at = lap * length + e.time;
            if (at > to) return;
            if (at < from || (at == from && !closedFrom)) continue;
            if (!Fire(e, at, entry)) return;
        }
}

// Calls one event; false when the walk must stop because the event left the clip or stopped us.
bool Animator::Fire(const ClipEvent& e, double at, unsigned long long entry) {
    time_ = at;  // a receiver that reads normalizedTime sees the event's moment
    if (!gameObject().SendMessage(e.operation))
        WarnOnce(fmt::format("event '{}' has no receiver", e.operation));
    return !Interrupted(entry);
}

bool Animator::Interrupted(unsigned long long entry) const {
    return entries_ != entry || !running_ || gameObject().IsDestroyed();
}

// Writes the current pose; skipped when nothing has moved on since the last write, so that resting
// animators do not mark their transforms as changed every frame.
void Animator::Pose() {
    const AnimatorState& s = controller_->state(current_);
    if (!s.clip || (posedEntry_ == entries_ && posedTime_ == time_)) return;
    posedEntry_ = entries_;
    posedTime_ = time_;
    const float t = s.clip->ClipTime(time_);
    if (boundClip_ != s.clip.get() || boundStamp_ != scene().hierarchyStamp()) Bind(*s.clip);
    const auto& curves = s.clip->curves();
    for (size_t i = 0; i < curves.size(); ++i)
        if (bound_[i]) curves[i].Apply(*bound_[i], t);
}

void Animator::Bind(const AnimationClip& clip) {
    bound_.clear();
    for (const TransformCurves& c : clip.curves()) {
        Transform* target = c.path.empty() ? &transform() : transform().Find(c.path);
        if (!target) WarnOnce(fmt::format("clip '{}' animates a missing child '{}'", clip.name(), c.path));
        bound_.push_back(target);
    }
    boundClip_ = &clip;
    boundStamp_ = scene().hierarchyStamp();
}

void Animator::WarnOnce(const std::string& what) {
    if (warned_.insert(what).second) Log::Warn("animator on '{}' {}", gameObject().name, what);
}

}  // namespace platform
