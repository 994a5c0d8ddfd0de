#include "pieces/Agent.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "pieces/Drags.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"
#include "screens/UIManager.h"

namespace game {

void Agent::Start() {
    parentScript = gameObject().GetComponentInParent<Drags>();
    tempAnim = gameObject().GetComponentInChildren<platform::Animator>(true);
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
        gm->DoVibrate();
        if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(15);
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
