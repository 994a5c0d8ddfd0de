/*
 * Routes a named message to a handler that plays a fixed state on the animator, cached at start.
 */
#include "pieces/AnimTrigger.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"

namespace game {

void AnimTrigger::Awake() {
    BindMessage("AnimBackToIdle", [this] { AnimBackToIdle(); });
}

void AnimTrigger::Start() { anim = GetComponent<platform::Animator>(); }

void AnimTrigger::AnimBackToIdle() {
    // Covers a message that comes before Start, or a Start that found no animator.
    if (!anim) anim = GetComponent<platform::Animator>();
    if (anim) anim->Play("Idle");
}

}  // namespace game
