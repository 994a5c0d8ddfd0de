#include "pieces/Agent.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "platform/time/Time.h"
#include "screens/UIManager.h"

namespace game {

using platform::Vec3;

void Agent::Start() {
    parentScript = gameObject().GetComponentInParent<Drags>();
    tempAnim = gameObject().GetComponentInChildren<platform::Animator>(true);
    navAgent_ = GetComponent<platform::NavAgent>();
}

// On its way to a seat: sent off by a placement (walking people hang under the game core, not their
// piece) and not arrived yet.
bool Agent::Walking() const {
    if (!parentScript || !navAgent_ || !navAgent_->isActiveAndEnabled()) return false;
    if (gameObject().tag == "People" || transform().parent() == &parentScript->transform()) return false;
    return navAgent_->remainingDistance() > navAgent_->stoppingDistance();
}

void Agent::ForgetWalk() {
    watching_ = false;
    rescue_ = Rescue::None;
    stalled_ = 0;
}

void Agent::Update() {
    if (!Walking()) {
        ForgetWalk();
        return;
    }
    float seconds = time().deltaTime;
    if (seconds <= 0) return;  // paused
    Vec3 to = navAgent_->destination();
    float left = navAgent_->remainingDistance();
    if (!watching_ || Vec3::Distance(to, walkTo_) > kProgress) {
        // A new walk (or an undo and a new placement since the last frame).
        if (rescue_ == Rescue::Sliding) navAgent_->SetStopped(false);
        ForgetWalk();
        watching_ = true;
        walkTo_ = to;
        closest_ = left;
        return;
    }
    if (rescue_ == Rescue::Sliding) {
        // The agent, stopped, follows its object and keeps its destination; the walk watch sees it
        // arrive once it stands within the stopping distance of its seat.
        Vec3 at = transform().position();
        Vec3 step = to - at;
        float length = step.Length();
        if (length > 0)
            transform().SetPosition(at + step * (std::min(length, kSlideSpeed * seconds) / length));
        return;
    }
    if (left < closest_ - kProgress) {
        closest_ = left;
        stalled_ = 0;
        return;
    }
    stalled_ += seconds;
    if (stalled_ < kStallSeconds) return;
    stalled_ = 0;
    closest_ = std::min(closest_, left);
    if (rescue_ == Rescue::None) {
        rescue_ = Rescue::Replanned;
        navAgent_->SetDestination(to);
    } else {
        rescue_ = Rescue::Sliding;
        navAgent_->SetStopped(true);
    }
}

void Agent::OnContactBegan(platform::Collider& other) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->isGameplay) return;
    platform::Transform* mine = transform().parent();
    platform::Object& otherObject = other.attachedObject();
    platform::Transform* theirs = otherObject.transform().parent();
    // People of one piece share it as parent, and walking people all share the game core's object, so
    // neither bumps into its own kind.
    if (!mine || !theirs || &otherObject == &mine->gameObject() || theirs == mine) return;

    if (other.tag() == "People") {
        if (BumpForecast* forecast = BumpForecast::Instance; forecast && parentScript)
            forecast->NoteBrush(*parentScript, otherObject);
        gm->DoVibrate();
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kBump);
        if (tempAnim) tempAnim->SetTrigger("Squeeze");
        if (parentScript && parentScript->firstCheck) {
            parentScript->firstCheck = false;
            if (UIManager* ui = UIManager::Instance()) {
                ui->PlusUndo();
                ui->StarCountGameplay();
            }
        }
    } else if (other.tag() == "Untagged" && other.layer() == kPeopleLayer) {
        if (tempAnim) tempAnim->SetTrigger("Squeeze");
    }
}

}  // namespace game
