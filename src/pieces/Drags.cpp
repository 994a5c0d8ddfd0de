#include "pieces/Drags.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "input/MoveAxes.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tween.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"

namespace game {

using platform::Object;
using platform::Vec3;
using platform::Wait;

namespace {

const platform::Color kPlacedGreen = platform::Color::Bytes(55, 255, 90);

void SetCellColour(Drops& cell, platform::Color c) {
    if (auto* r = cell.GetComponent<platform::MeshRenderer>())
        r->material.SetColor(platform::Material::kColor, c);
}

platform::Animator* AnimatorOf(Object& person) {
    return person.GetComponentInChildren<platform::Animator>(true);
}

UIGameplay* Hud() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->uiGameplay : nullptr;
}

void PlaySfx(int i) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(i);
}

}  // namespace

void Drags::Start() {
    ghostRayCast.clear();
    for (Object* g : ghost) ghostRayCast.push_back(g->GetComponent<ObjectRayCast>());
    isHitGrid.assign(ghost.size(), false);
    isHitPeople.assign(ghost.size(), false);
    agentTemp.clear();
    for (Object* person : child)
        if (auto* agent = person->GetComponent<platform::NavAgent>()) agentTemp.push_back(agent);
    col = GetComponent<platform::BoxCollider>();
}

void Drags::OnEnable() {
    for (Object* person : child) person->tag = "Untagged";
}

void Drags::AnimVib() {
    for (Object* person : child)
        if (platform::Animator* a = AnimatorOf(*person)) a->Play("Vibrate");
}

// ---------------------------------------------------------------- press

void Drags::Press(bool pointer) {
    // A piece in hand is left entirely alone, its ghosts' rest spots too: refreshed from where it is
    // carried, they would jump away from the cells they are over.
    if (hand_ != Hand::None) return;
    for (ObjectRayCast* caster : ghostRayCast)
        if (caster) caster->CheckStartPosition();
    GameManager* gm = GameManager::Instance();
    MouseStatus* record = MouseStatus::Instance;
    if (!gm || !record || !gm->isGameplay) return;
    // One piece in hand at a time, whichever input holds it: the candidate list under the ghosts is
    // shared, and a group that one finger holds is not another input's to take.
    if (gm->isDrag) return;
    if (!isPlaced) {
        PickUp(pointer);
        return;
    }
    if (!MayTakeBack()) return;
    isPlaced = false;
    PickUp(pointer);
    TakeBack(pointer);
}

void Drags::PickUp(bool pointer) {
    GameManager& gm = *GameManager::Instance();
    hand_ = HandOf(pointer);
    gm.DoVibrate();
    gm.isDrag = true;
    AnimVib();
    for (size_t i = 0; i < ghost.size(); ++i) {
        ghost[i]->SetActive(true);
        if (ghostRayCast[i]) ghostRayCast[i]->ClearHit();
    }
    platform::Camera* cam = platform::Camera::main(scene());
    if (!cam) return;
    t_InitPos = cam->WorldToScreenPoint(transform().position());
    platform::Vec2 pointerAt = input().mousePosition();
    dist = transform().position() - cam->ScreenToWorldPoint({pointerAt.x, pointerAt.y, t_InitPos.z});
}

// A placed piece comes off the train only as an undo of its placement and of every later one, which
// needs everybody seated (canUndo) and every placement counted (moved == checkWin). Freeing its cells
// without the undo would leave it in the record, counted by moved, while its cells were gone; and a
// press that cannot undo is ignored, as one is while a first person still walks.
bool Drags::MayTakeBack() const {
    GameManager& gm = *GameManager::Instance();
    MouseStatus& record = *MouseStatus::Instance;
    if (!gm.canUndo || record.moved != record.checkWin) return false;
    return std::find(record.blockPlaced.begin(), record.blockPlaced.end(), &gameObject()) !=
           record.blockPlaced.end();
}

void Drags::TakeBack(bool pointer) {
    MouseStatus& record = *MouseStatus::Instance;
    record.ClearBlock(whereTo, *this);
    // The undos put this piece and its people back on the platform and emptied whereTo. Taken back with
    // the stick it costs a penalty, as the undo button does.
    if (!pointer && record.clicked > 0)
        if (UIGameplay* hud = Hud()) {
            ++hud->undoCount;
            hud->StarCount();
        }
    whereTo.clear();
}

// ---------------------------------------------------------------- drag

void Drags::DragStep(bool pointer) {
    totalOnGrid = 0;
    totalOnPeople = 0;
    GameManager* gm = GameManager::Instance();
    if (isPlaced || !gm || !gm->isGameplay) return;
    // Only the input that picked the piece up moves it.
    if (hand_ != HandOf(pointer)) return;
    isActive = true;
    platform::Camera* cam = platform::Camera::main(scene());
    platform::Vec2 p = input().mousePosition();
    if (cam) mouseRays = cam->ScreenPointToRay(p);
    if (MouseStatus::Instance) MouseStatus::Instance->currentObject = &gameObject();
    if (pointer) {
        if (cam) transform().SetPosition(cam->ScreenToWorldPoint({p.x, p.y, t_InitPos.z}) + dist);
    } else {
        float h = MoveAxis(scene(), "Horizontal"), v = MoveAxis(scene(), "Vertical");
        transform().Translate({h * 0.1f, 0, v * 0.1f});
    }
    for (size_t i = 0; i < ghostRayCast.size(); ++i) {
        if (!ghostRayCast[i]) continue;
        isHitGrid[i] = ghostRayCast[i]->isGrid;
        isHitPeople[i] = ghostRayCast[i]->isPeople;
        totalOnGrid += isHitGrid[i];
        totalOnPeople += isHitPeople[i];
    }
}

// ---------------------------------------------------------------- release

void Drags::Release(bool pointer) {
    if (isPlaced) return;
    // A group that the other input holds stays in its hand.
    if (hand_ != Hand::None && hand_ != HandOf(pointer)) return;
    bool wasHeld = hand_ != Hand::None;
    hand_ = Hand::None;
    GameManager* gm = GameManager::Instance();
    if (!wasHeld && gm && gm->isDrag) {
        // Let go (an arrow) while another piece is in hand: the candidate list is that piece's, so this
        // one only goes home.
        isActive = false;
        GoHome();
        PutGhostsAway();
        return;
    }
    isActive = false;
    if (DropAccepted()) {
        PlaceDrop(pointer);
    } else {
        // A cancelled touch was the system's doing, not a drop the player got wrong: no refusal shown.
        if (refused && !cancelling_) refused(*this);
        ReturnHome();
    }
    PutGhostsAway();
    temp = nullptr;
    if (gm) gm->isDrag = false;
}

// A cancelled touch (a system gesture, a call, the window losing focus) was never let go: whatever
// the ghosts are over, the group goes back as from a drop over nothing.
void Drags::Cancel(bool pointer) {
    if (hand_ != HandOf(pointer)) return;
    if (MouseStatus* record = MouseStatus::Instance) record->whereToDropTemp.clear();
    cancelling_ = true;
    Release(pointer);
    cancelling_ = false;
}

void Drags::PutGhostsAway() {
    for (size_t i = 0; i < ghost.size(); ++i) {
        ghost[i]->SetActive(false);
        isHitGrid[i] = false;
        isHitPeople[i] = false;
    }
    totalOnGrid = 0;
    totalOnPeople = 0;
}

void Drags::OnDisable() {
    if (hand_ == Hand::None) return;
    // The pointer's release will never come (the picker forgets a press on an inactive object), and
    // what the ghosts put on the candidate list would be taken for the next drop's.
    hand_ = Hand::None;
    isActive = false;
    PutGhostsAway();
    temp = nullptr;
    if (GameManager* gm = GameManager::Instance()) gm->isDrag = false;
    if (MouseStatus* record = MouseStatus::Instance) {
        record->whereToDropTemp.clear();
        if (record->currentObject == &gameObject()) record->currentObject = nullptr;
    }
}

// The previews showed this answer in the frame the player let go on: nothing has cast since.
bool Drags::DropAccepted() const { return DropCheck::Of(*this).fits; }

void Drags::PlaceDrop(bool pointer) {
    MouseStatus& record = *MouseStatus::Instance;
    ++record.moved;
    isOnGrid = true;
    if (col) col->SetEnabled(false);
    Check();
    record.currentObject = nullptr;
    isPlaced = true;
    ++record.pieceMoved;
    for (Object* hint : blink) hint->SetActive(false);
    if (!pointer)
        if (UIGameplay* hud = Hud()) hud->AddLast();
    PlaySfx(AudioManager::kThud);
    PlaySfx(AudioManager::kPop);
}

void Drags::GoHome() {
    isOnGrid = false;
    transform().SetPosition(originalPosition);
}

void Drags::ReturnHome() {
    GoHome();
    if (MouseStatus* record = MouseStatus::Instance) {
        record->currentObject = nullptr;
        record->whereToDropTemp.clear();
    }
}

void Drags::Check() {
    MouseStatus& record = *MouseStatus::Instance;
    GameManager& gm = *GameManager::Instance();
    firstCheck = true;
    auto& candidates = record.whereToDropTemp;
    if (candidates.size() >= 2) {
        DropCheck::SortBySeat(candidates);
        // One seat per person: a cell two ghosts were over stands once.
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    }
    for (size_t i = 0; i < child.size() && i < candidates.size(); ++i) {
        Object& person = *child[i];
        platform::NavAgent* agent = i < agentTemp.size() ? agentTemp[i] : nullptr;
        if (agent) {
            agent->SetSpeed(7);
            agent->SetAcceleration(100);
            agent->SetStopped(false);
        }
        person.tag = "Untagged";
        temp = candidates[i];
        SetCellColour(*temp, kPlacedGreen);
        whereTo.push_back(temp);
        record.lastPosChild.push_back(person.transform().position());
        targetPos = temp->transform().position();
        if (agent) {
            agent->SetSpeed(agent->speed() * multiplierSpeed);
            agent->SetAcceleration(agent->acceleration() * multiplierSpeed);
            agent->SetDestination(targetPos);
        }
        gm.canUndo = false;
        if (platform::Animator* a = AnimatorOf(person)) a->SetTrigger("Walk");
        // Walking people leave the piece so that moving it no longer moves them.
        person.transform().SetParent(&gm.transform(), true);
        StartRoutine(ReachTarget(static_cast<int>(i)));
        record.whereToDrop.push_back(temp);
        ++gm.checkDrop;
    }
    record.lastPos.push_back(originalPosition);
    // This piece, not currentObject: that is whichever piece took the last drag step.
    record.blockPlaced.push_back(&gameObject());
    record.placed.push_back(static_cast<int>(child.size()));
    candidates.clear();
    transform().SetPosition(targetPos);
}

// ---------------------------------------------------------------- walking

platform::Routine Drags::ReachTarget(int piece) {
    Object& person = *child[static_cast<size_t>(piece)];
    auto* agent = person.GetComponent<platform::NavAgent>();
    if (agent) {
        double wait = 0;
        if (agent->pathPending())
            wait = 0.5;
        else if (agent->remainingDistance() > agent->stoppingDistance())
            wait = 0.55;
        else if (agent->hasPath() && agent->velocity().SqrLength() > 0)
            wait = 0.25;
        if (wait > 0) {
            co_await Wait::Seconds(wait);
            StartRoutine(ReachTarget(piece));
            co_await Wait::FixedStep();
            co_return;
        }
        agent->SetStopped(true);
    }
    SettlePerson(person, piece);
    co_await Wait::Seconds(0.5);
    if (GameManager* gm = GameManager::Instance()) gm->CheckWin();
    co_await Wait::FixedStep();
}

void Drags::SettlePerson(Object& person, int piece) {
    GameManager& gm = *GameManager::Instance();
    platform::Tween::Rotate(person.transform(), Vec3{0, 0, 0}, 0.25f);
    firstCheck = false;
    ++gm.hasArrived;
    person.tag = "People";
    if (piece == 0) ++MouseStatus::Instance->checkWin;
    if (platform::Animator* a = AnimatorOf(person); a && gameObject().activeInHierarchy()) a->Play("Idle");
    if (gm.checkDrop == gm.hasArrived) gm.canUndo = true;
    person.transform().SetParent(&transform(), true);
    if (col) col->SetEnabled(true);
}

}  // namespace game
