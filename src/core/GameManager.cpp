#include "core/GameManager.h"

#include <cstdio>

#include "ads/AdsManager.h"
#include "core/AudioManager.h"
#include "core/MobManager.h"
#include "core/MouseStatus.h"
#include "core/VibrateController.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

using platform::Object;
using platform::Quat;
using platform::Vec3;
using platform::Wait;

std::string GameManager::CellName(int n) {
    char name[8];
    std::snprintf(name, sizeof name, "Grid%02d", n);
    return name;
}

// ---------------------------------------------------------------- boot

void GameManager::LoadingGame() {
    platform::KeyValueStore* store = scene().store();
    if (!store || store->GetInt("Tutorial", 0) == 0) startDevice = true;
    StartRoutine(Loading());
}

platform::Routine GameManager::Loading() {
    platform::Scene& world = scene();
    // The world is made over a few fixed steps, not in one frame, so that the loading screen keeps
    // drawing while it fills.
    MobManager* mobs = MobManager::Instance;
    _trains = world.Instantiate(trains, nullptr, trainPosition, Quat::Euler(0, trainYaw, 0));
    StageManager* stages = StageManager::Instance();
    if (_trains && stages) {
        stages->anim = _trains->GetComponentInChildren<platform::Animator>(true);
        if (stages->anim) stages->anim->Play("IdleTrain");
    }
    const size_t firstBushes = bushes.size() / 2;
    for (size_t i = 0; i < firstBushes; ++i)
        world.Instantiate(bush, nullptr, bushes[i].position, Quat::Euler(0, bushes[i].yaw, 0));
    co_await Wait::FixedStep();

    for (size_t i = firstBushes; i < bushes.size(); ++i)
        world.Instantiate(bush, nullptr, bushes[i].position, Quat::Euler(0, bushes[i].yaw, 0));
    if (!mainMenuProp.empty()) {
        mainMenuPropCopy = world.Instantiate(mainMenuProp);
        if (mainMenuPropCopy) mainMenuPropCopy->SetActive(false);
    }
    MakeCells();
    co_await Wait::FixedStep();

    // The piece pool fills on its own from here; the bystanders are made at once.
    platform::RoutineHandle pool;
    if (stages) pool = StartRoutine(stages->PreLoad(&gameObject()));
    if (mobs) mobs->Fill();
    if (stages) stages->ReferObj();
    if (cameraMainMenu) cameraMainMenu->SetActive(true);
    if (mainMenuPropCopy) mainMenuPropCopy->SetActive(true);
    co_await Wait::RealSeconds(2.2);
    // The pool fills on fixed steps, and a device slower than the catch-up cap (or a game the SDK's
    // screens hold at time scale 0) fills it in more real time than the wait above: the menu, and with
    // it every stage start, waits for the last copy (or for the pool to stop short at a missing template).
    while (stages && pool.IsRunning() && !stages->IsPoolComplete()) co_await Wait::NextFrame();

    // The menu comes up under the loading screen and the screen goes a moment later, so that the
    // player never sees a frame with neither. Under it, not over it: the screens draw in their order,
    // and the menu shows its scene through, so over the loading screen both titles would show.
    UIManager* ui = UIManager::Instance();
    if (ui && ui->loadingScreen) ui->loadingScreen->transform().SetAsLastSibling();
    if (ui && ui->mainMenu) ui->mainMenu->SetActive(true);
    co_await Wait::RealSeconds(0.3);

    if (ui && ui->loadingScreen) ui->loadingScreen->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayBGM(AudioManager::kMusic);
}

void GameManager::MakeCells() {
    // The cursor adds the pitch cell by cell; working each cell out from its number instead would round
    // some seats differently and change where the people stand.
    float x = firstCell.x, z = firstCell.z;
    for (int n = 1; n <= kCells; ++n) {
        Object* cell = scene().Instantiate(templateDrops, place ? &place->transform() : nullptr,
                                           {x, firstCell.y, z}, Quat::Euler(-90, 0, 0));
        if (!cell) return;  // logged by Instantiate; the sequence stops building cells here
        cell->name = CellName(n);
        gridDrops[static_cast<size_t>(n - 1)] = cell->GetComponent<Drops>();
        x += cellPitch.x;
        if (n % SeatGrid::kSeatsPerRow == 0) {
            x = firstCell.x;
            z -= cellPitch.y;
        }
    }
}

// ---------------------------------------------------------------- forwarders

void GameManager::StartGame() {
    if (StageManager* s = StageManager::Instance()) s->StageStart();
}
void GameManager::ResetGame() {
    if (StageManager* s = StageManager::Instance()) s->StageReset();
    // Leaving closes play as a departure does: the idle train never opens its doors again, and play
    // left open would let a group be dropped during the next stage's arrival, over cells its grid reset
    // is about to give to bystanders.
    if (places) places->SetActive(false);
    isGameplay = false;
}
void GameManager::EndGame() {
    if (StageManager* s = StageManager::Instance()) s->StageClear();
}
void GameManager::ResetCamera() {
    if (cameraGameplay) cameraGameplay->transform().SetPosition({0, 13, 0});
}

void GameManager::IntertisialAds() {
    if (adsManager) adsManager->ShowInterstitial();
}
void GameManager::ShowBanner() {
    if (adsManager) adsManager->ShowBanner();
}
void GameManager::HideBanner() {
    if (adsManager) adsManager->HideBanner();
}

void GameManager::DoVibrate() {
    if (vibrateController) vibrateController->Vib(100);
}

void GameManager::CheckWin() {
    MouseStatus* record = MouseStatus::Instance;
    Json* data = Json::Instance;
    if (!record || !data) return;
    if (record->checkWin == data->limitPlace && checkDrop == hasArrived)
        if (StageManager* s = StageManager::Instance()) s->MiniStageClear();
}

// ---------------------------------------------------------------- undo

void GameManager::UndoPress() {
    MouseStatus& record = *MouseStatus::Instance;
    lastPlaced = static_cast<int>(record.blockPlaced.size()) - 1;
    intLastPlaced = static_cast<int>(record.placed.size()) - 1;
    tempIntLastPlaced = record.placed[static_cast<size_t>(intLastPlaced)];

    Object* piece = record.blockPlaced[static_cast<size_t>(lastPlaced)];
    Drags& drags = *piece->GetComponent<Drags>();
    for (Object* hint : drags.blink) hint->SetActive(true);
    drags.isOnGrid = false;
    drags.isPlaced = false;
    tempBlockPlaced = piece;
    tempPieceLastPos = record.lastPos[static_cast<size_t>(lastPlaced)];
    if (drags.col) drags.col->SetEnabled(true);

    size_t people = static_cast<size_t>(tempIntLastPlaced);
    size_t firstOfPiece = record.lastPosChild.size() - people;
    for (size_t i = 0; i < people; ++i)
        tempChildPieceLastPos.push_back(record.lastPosChild[firstOfPiece + i]);

    piece->transform().SetPosition(tempPieceLastPos);
    // The people are the piece's first children (walking ones were moved back under it on arrival).
    for (size_t j = 0; j < tempChildPieceLastPos.size() && j < drags.child.size(); ++j) {
        Object* person = drags.child[j];
        auto* agent = person->GetComponent<platform::NavAgent>();
        if (!agent) continue;
        agent->SetEnabled(false);
        person->tag = "Untagged";
        person->transform().SetPosition(tempChildPieceLastPos[j]);
        agent->SetEnabled(true);
    }

    for (int i = 0; i < tempIntLastPlaced && !record.whereToDrop.empty(); ++i) {
        Drops* cell = record.whereToDrop.back();
        if (auto* r = cell->GetComponent<platform::MeshRenderer>())
            r->material.SetColor(platform::Material::kColor, {1, 1, 1, 1});
        if (auto* obstacle = cell->GetComponent<platform::NavObstacle>()) obstacle->SetEnabled(false);
        record.whereToDrop.pop_back();
        --checkDrop;
        --hasArrived;
    }
    drags.whereTo.clear();
    for (Object* person : drags.child)
        if (auto* a = person->GetComponentInChildren<platform::Animator>(true)) a->ResetTrigger("Idle");

    record.blockPlaced.pop_back();
    record.lastPos.pop_back();
    for (size_t i = 0; i < people && !record.lastPosChild.empty(); ++i) record.lastPosChild.pop_back();
    record.placed.pop_back();

    tempChildPieceLastPos.clear();
    lastPlaced = intLastPlaced = tempIntLastPlaced = 0;
    tempBlockPlaced = nullptr;
    tempPieceLastPos = {};
}

void GameManager::Undo() {
    MouseStatus* record = MouseStatus::Instance;
    if (!record || !canUndo || record->moved == 0) return;
    UndoPress();
    --record->moved;
    record->checkWin = record->moved;
    --record->pieceMoved;
}

void GameManager::ResetMove() {
    MouseStatus* record = MouseStatus::Instance;
    if (!record || record->moved == 0) return;
    UndoPress();
    --record->moved;
}

}  // namespace game
