/*
 * Ties four event names to methods when the object awakes, so that the playing clip decides when
 * play closes and opens. UpperDis and UpperAppear undo each other on the seats object and
 * isGameplay.
 */
#include "stages/EventAnim.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Object.h"
#include "stages/StageManager.h"

namespace game {

void EventAnim::Awake() {
    BindMessage("UpperDis", [this] { UpperDis(); });
    BindMessage("UpperAppear", [this] { UpperAppear(); });
    BindMessage("SoundTrainArrived", [this] { SoundTrainArrived(); });
    BindMessage("NextStage", [this] { NextStage(); });
}

void EventAnim::UpperDis() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->places) gm->places->SetActive(false);
    gm->isGameplay = false;
}

void EventAnim::UpperAppear() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the grid is not reset either, because there is no play to open.
    if (!gm) return;
    // The grid is reset before play opens, so no piece can be picked up over stale cells.
    if (gm->places) gm->places->SetActive(true);
    if (StageManager* stages = StageManager::Instance()) stages->ResetGrid();
    gm->isGameplay = true;
}

void EventAnim::SoundTrainArrived() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(AudioManager::kArrival);
}

void EventAnim::NextStage() {
    StageManager* stages = StageManager::Instance();
    // Play takes the animation by its name, so the string must match the one in the animator.
    if (stages && stages->anim) stages->anim->Play("TrainArrived");
}

}  // namespace game
