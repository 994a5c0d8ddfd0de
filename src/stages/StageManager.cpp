/*
 * Fills a pool of reusable pieces once, then drives a stage as a loop over its trains. PreLoad
 * stocks the pool and ReferObj caches the cells' materials and obstacles; spawning and cell
 * marking rely on these. StageStart enters MiniStageStart, which picks the layout by the train
 * number held in Json and spawns pieces or hands over to RushHour. MiniStageClear ends a train: it
 * resets and starts the next one, or after the third lets a routine end the game later.
 * MouseStatus carries the counters and the taken-cell list between these steps, and MiniStageReset
 * is what empties them.
 */
#include "stages/StageManager.h"

#include <memory>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/MobManager.h"
#include "core/MouseStatus.h"
#include "core/SavedProgress.h"
#include "core/SeatGrid.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/ObjectHoldPosition.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/nav/NavObstacle.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "screens/UIGameplay.h"
#include "screens/UIHint.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/RushHour.h"

namespace game {

using platform::Object;
using platform::Quat;
using platform::Vec3;
using platform::Wait;

namespace {

const platform::Color kFree{1, 1, 1, 1};
const platform::Color kTaken = platform::Color::Bytes(255, 45, 45);

// Null when the UI manager or its gameplay screen does not exist, so callers test the result
// before using it.
UIGameplay* Hud() {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->uiGameplay : nullptr;
}

void PlaySfx(int i) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(i);
}

// Rush hour sounds different: its own arrangement of the music, from the first train to the last.
void SwitchMusic(int i) {
    if (AudioManager* audio = AudioManager::Instance()) audio->SwitchBGM(i);
}

}  // namespace

void StageManager::Start() {
    currStage = SavedProgress::LevelClear(scene().store(), LevelManager::StageCount()) + 1;
}

// ---------------------------------------------------------------- the pool

// Each co_await below is one step of kPoolFixedSteps: a change here changes the loading budget.
platform::Routine StageManager::Init() {
    // Clearing first lets the plan be built again without doubled entries.
    piecePool.clear();
    co_await Wait::FixedStep();
    for (int i = 0; i < MAX_PIECE_VARIANT; ++i) {
        // Tags count from 1, so index 0 becomes tag 1 and the last tag equals MAX_PIECE_VARIANT.
        piecePool.push_back({i + 1, kCopiesPerVariant});
        co_await Wait::FixedStep();
    }
}

// A variant's copies load side by side and are waited for on fixed steps, so the pool fills in about
// eighty fixed steps on any device. Waiting for each copy's routine in turn costs a frame apiece (a
// routine that awaits another goes on in the frame pass), and a device at a few frames a second was
// still filling the pool, a copy standing on the platform each frame, long after the loading screen.
platform::Routine StageManager::PreLoad(Object* pieceParent) {
    // The plan must be finished before the loop below walks piecePool, because a push_back during
    // the walk could invalidate its iterators.
    co_await StartRoutine(Init());
    int variant = 1;
    for (const PieceStruct& e : piecePool) {
        // Shared with the loads: they outlive this routine if it is stopped first.
        struct Arrivals {
            std::deque<Object*> queue;
            int pending = 0;
            bool missing = false;
        };
        auto arrivals = std::make_shared<Arrivals>();
        // Set before the first load starts, so the count cannot reach zero while loads are still
        // to be started.
        arrivals->pending = e.size;
        // The counter matches e.tag because Init plans the tags in rising order: the first entry
        // loads "Prefabs/Pieces/Piece_1".
        const std::string path = std::string(PIECE_PATH) + "Piece_" + std::to_string(variant);
        for (int k = 0; k < e.size; ++k)
            StartRoutine(Load(
                path,
                [arrivals](Object* copy) {
                    // Counted down before the null test, so a failed copy also counts as answered
                    // and the wait below still ends.
                    --arrivals->pending;
                    if (!copy) {
                        arrivals->missing = true;
                        return;
                    }
                    copy->SetActive(false);
                    arrivals->queue.push_back(copy);
                },
                pieceParent));
        while (arrivals->pending > 0) co_await Wait::FixedStep();
        // Variants stocked so far stay usable, but this tag and the later ones get no entry, so a
        // first fill that stops here leaves IsPoolComplete false.
        if (arrivals->missing) co_return;  // a missing template stops the pool here (logged by Instantiate)
        ++variant;
        // The queue is moved in only when all its copies have arrived, so a tag found in pieceDict
        // is never half filled by this routine.
        pieceDict[e.tag] = std::move(arrivals->queue);
        co_await Wait::FixedStep();
    }
    co_await Wait::FixedStep();
}

// The path and the callback are taken by value because the routine is suspended before it uses the
// callback, when the caller's temporaries may be gone.
platform::Routine StageManager::Load(std::string path, std::function<void(Object*)> act, Object* parent) {
    Object* copy = scene().Instantiate(path, parent ? &parent->transform() : nullptr);
    if (copy && parent) {
        copy->transform().SetLocalPosition({});
        copy->transform().SetLocalRotation({});
    }
    co_await Wait::FixedStep();
    // Called for a null copy too; PreLoad needs an answer for every load it started.
    act(copy);
}

// Stays true during play, since spawning and despawning move a copy to the back of its queue and
// never take it out.
bool StageManager::IsPoolComplete() const {
    if (pieceDict.size() != static_cast<size_t>(MAX_PIECE_VARIANT)) return false;
    for (auto& [tag, queue] : pieceDict)
        if (queue.size() != static_cast<size_t>(kCopiesPerVariant)) return false;
    return true;
}

// Takes the front copy and puts it at the back, so copies are used in turn: a, b, c becomes b, c,
// a. A copy in play stays in the queue, so at most kCopiesPerVariant pieces of one tag can be out
// at once; one more spawn would hand out the first again.
Object* StageManager::SpawnPiece(int tag, Vec3 pos, Quat rot) {
    auto it = pieceDict.find(tag);
    if (it == pieceDict.end() || it->second.empty()) return nullptr;
    Object* piece = it->second.front();
    it->second.pop_front();
    piece->transform().SetPosition(pos);
    Drags* drags = piece->GetComponent<Drags>();
    // Offset from the spawn point because the piece does not stay there: spawned at z = -20, its
    // originalPosition has z = -7.
    if (drags) drags->originalPosition = pos + Vec3{0, 0, 13};
    piece->transform().SetRotation(rot);
    // Runs after the piece has its position and rotation, because originalPos below is a world
    // position that depends on both. Children without an ObjectHoldPosition keep their pose.
    for (platform::Transform* t : piece->transform().children()) {
        auto* hold = t->gameObject().GetComponent<ObjectHoldPosition>();
        if (!hold) continue;
        t->SetLocalPosition(hold->originalLocalPos);
        hold->originalPos = t->position() - Vec3{0, 0, 0.3f};
        t->SetRotation(Quat::Identity());
        hold->isSpawned = true;
    }
    // Activated only once it and its people are posed, so it does not appear where it was last
    // left.
    piece->SetActive(true);
    it->second.push_back(piece);
    if (UIGameplay* hud = Hud()) hud->pieces.push_back(piece);
    return piece;
}

void StageManager::DespawnFront(std::deque<Object*>& queue) {
    if (queue.empty()) return;
    Object* piece = queue.front();
    queue.pop_front();
    // A person still walking when the train is reset stands under the game core, not the piece: bring
    // it home first, or it would be left on the train and missing from the piece's next formation.
    if (Drags* drags = piece->GetComponent<Drags>())
        for (Object* person : drags->child)
            if (person->transform().parent() != &piece->transform())
                person->transform().SetParent(&piece->transform(), true);
    piece->SetActive(false);
    // Walks the children after the reparenting above, so people just brought home are marked as
    // not spawned too.
    for (platform::Transform* t : piece->transform().children())
        if (auto* hold = t->gameObject().GetComponent<ObjectHoldPosition>()) hold->isSpawned = false;
    queue.push_back(piece);
}

void StageManager::DespawnPiece() {
    for (int tag = 1; tag <= MAX_PIECE_VARIANT; ++tag) DespawnPiece(tag);
}

void StageManager::DespawnPiece(int tag) {
    auto it = pieceDict.find(tag);
    if (it == pieceDict.end()) return;
    // Each call turns the queue by one, so this many calls reach each copy once and leave the
    // order as it was. Copies that were not out are simply switched off again.
    for (int k = 0; k < kCopiesPerVariant; ++k) DespawnFront(it->second);
}

// ---------------------------------------------------------------- the cells

void StageManager::ReferObj() {
    // The cells in gridDrops must exist before this runs, and it must run again if they are
    // replaced, because the raw pointers kept here point into their components. A cell that is
    // missing or lacks the component leaves a null, which SetCell skips.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    auto materialOf = [](Drops* cell) -> platform::Material* {
        auto* r = cell ? cell->GetComponent<platform::MeshRenderer>() : nullptr;
        return r ? &r->material : nullptr;
    };
    auto obstacleOf = [](Drops* cell) {
        return cell ? cell->GetComponent<platform::NavObstacle>() : nullptr;
    };
    constexpr size_t kRow = SeatGrid::kSeatsPerRow;
    for (size_t i = 0; i < kRow; ++i) {
        // One index serves all three rows: with ten seats a row, i = 2 reads gridDrops 2, 12 and
        // 22, which are seats 3, 13 and 23.
        dropcolor1[i] = materialOf(gm->gridDrops[i]);
        dropcolor2[i] = materialOf(gm->gridDrops[i + kRow]);
        dropcolor3[i] = materialOf(gm->gridDrops[i + 2 * kRow]);
        drop1[i] = obstacleOf(gm->gridDrops[i]);
        drop2[i] = obstacleOf(gm->gridDrops[i + kRow]);
        drop3[i] = obstacleOf(gm->gridDrops[i + 2 * kRow]);
    }
}

// ---------------------------------------------------------------- the cycle

void StageManager::StageStart() {
    Json* data = Json::Instance;
    if (!data || !data->IsStagePlayable(currStage)) {
        // Broken stage data must not start a stage the player cannot finish; the menus stay usable.
        platform::Log::Error("stage {} is not started: its stage data has faults (logged when read)",
                             currStage + 1);
        return;
    }
    PlaySfx(AudioManager::kArrival);
    // Must come before MiniStageStart, which branches on data->rushHour.
    data->CheckingBoolRushMode();
    if (UIHint* hint = UIHint::Instance) hint->BeginStage();
    MiniStageStart();
    GameManager* gm = GameManager::Instance();
    if (gm) {
        gm->ResetCamera();
        gm->canUndo = true;
    }
}

void StageManager::MiniStageStart() {
    Json* data = Json::Instance;
    if (!data) return;
    // Any train number outside 1..3 starts nothing.
    if (data->train < 1 || data->train > 3) return;
    if (!data->rushHour) {
        // The layout is read before PieceSpawn, which takes limitPlace and the tags from the same
        // Json object.
        if (data->train == 1) data->RMiniStage1();
        if (data->train == 2) data->RMiniStage2();
        if (data->train == 3) data->RMiniStage3();
        if (anim) anim->Play("TrainArrived");
        PieceSpawn();
        return;
    }
    // Switched on the first train only, so the music runs on through the second and third;
    // EndAfterLastDeparture switches it back.
    if (data->train == 1) SwitchMusic(AudioManager::kRushHourMusic);
    if (RushHour* rush = RushHour::Instance) rush->RushStart();
    if (anim) anim->Play("TrainArrived");
}

void StageManager::PieceSpawn() {
    Json* data = Json::Instance;
    // Bounded by kSlots as well, since the slot arrays hold six entries whatever limitPlace says.
    for (int k = 0; k < data->limitPlace && k < kSlots; ++k)
        SpawnAndSlide(k, data->piece[static_cast<size_t>(k)]);
}

void StageManager::SpawnAndSlide(int slot, int tag) {
    size_t k = static_cast<size_t>(slot);
    Object* piece = SpawnPiece(tag, piecePosSpawn[k], Quat::Identity());
    // Stored even when null, so the slot does not keep pointing at an earlier piece.
    pieceList[k] = piece;
    if (!piece) return;
    platform::Tween::Move(*piece, piecePos[k], 1.0f);
    platform::Tween::Rotate(*piece, Vec3{0, 0, 0}, 0.25f);
}

void StageManager::ResetGrid() {
    Json* data = Json::Instance;
    GameManager* gm = GameManager::Instance();
    if (!data || !gm) return;
    // Cells enter the taken list row by row within each column: 1, 11, 21, 2, 12, 22, ...
    constexpr size_t kRow = SeatGrid::kSeatsPerRow;
    static_assert(SeatGrid::kRows == 3, "the stage data holds three seat rows, isPlaced1 .. isPlaced3");
    // Free cells are written too, which wipes the colours and obstacles of the train before.
    // SetCell only appends to whereToDrop, so the list must have been emptied by MiniStageReset
    // beforehand.
    for (size_t i = 0; i < kRow; ++i) {
        SetCell(static_cast<int>(i), data->isPlaced1[i] == 0, dropcolor1[i], drop1[i]);
        SetCell(static_cast<int>(i + kRow), data->isPlaced2[i] == 0, dropcolor2[i], drop2[i]);
        SetCell(static_cast<int>(i + 2 * kRow), data->isPlaced3[i] == 0, dropcolor3[i], drop3[i]);
    }
    PlaceBystanders();
}

void StageManager::SetCell(int cellIndex, bool taken, platform::Material* material,
                           platform::NavObstacle* obstacle) {
    if (obstacle) obstacle->SetEnabled(taken);
    if (material) material->SetColor(platform::Material::kColor, taken ? kTaken : kFree);
    if (taken)
        if (Drops* cell = GameManager::Instance()->gridDrops[static_cast<size_t>(cellIndex)])
            MouseStatus::Instance->whereToDrop.push_back(cell);
}

void StageManager::PlaceBystanders() {
    MobManager* mobs = MobManager::Instance;
    MouseStatus* record = MouseStatus::Instance;
    if (!mobs || !record) return;
    // One bystander per taken cell, so this has to follow the loop in ResetGrid that fills
    // whereToDrop.
    for (Drops* cell : record->whereToDrop) {
        Object* bystander = mobs->DrawInactive();
        if (!bystander) return;  // logged; the remaining cells stay without one
        bystander->SetActive(true);
        bystander->transform().SetPosition(cell->transform().position());
        bystander->transform().SetRotation(
            Quat::Euler(0, static_cast<float>(scene().random().Range(0, 180)), 0));
    }
}

void StageManager::MiniStageClear() {
    Json* data = Json::Instance;
    GameManager* gm = GameManager::Instance();
    MouseStatus* record = MouseStatus::Instance;
    if (!data || !gm || !record) return;
    // The third train is not tested for completeness here; the call itself counts as the win.
    if (data->train == 3) {
        if (lastTrainLeaving) return;  // the win check may ask again while the train pulls out
        gm->isGameplay = false;
        if (anim) anim->Play("LastTrainDepart");
        // Set before the routine starts: with a zero lastDepartureSeconds the routine does not
        // wait and clears the flag itself.
        lastTrainLeaving = true;
        StartRoutine(EndAfterLastDeparture(++departures));
        return;
    }
    // An ordinary train with limitPlace 4 is complete when moved reaches 4; rush hour compares its
    // own tile count instead.
    bool complete = data->rushHour ? data->toTiles == gm->limitToTiles : data->limitPlace == record->moved;
    if (!complete) return;
    gm->isGameplay = false;
    // Advanced before MiniStageStart, which chooses the layout by this number.
    ++data->train;
    if (anim) anim->Play("TrainDepart");
    PlaySfx(AudioManager::kWhistle);
    // The reset has to come first: run after the start, it would despawn the new train's pieces
    // and empty its slots.
    MiniStageReset();
    MiniStageStart();
}

// The stage is rated once the last train is out of sight, unless it was left in the meantime.
platform::Routine StageManager::EndAfterLastDeparture(int departure) {
    if (lastDepartureSeconds > 0) co_await Wait::Seconds(lastDepartureSeconds);
    // Both tests are needed. StageReset clears the flag, which stops a departure that was left. If
    // departure 1 was left and departure 2 is already under way, the flag is set again, and only 1
    // != 2 stops the old routine.
    if (departure != departures || !lastTrainLeaving) co_return;
    lastTrainLeaving = false;
    if (GameManager* gm = GameManager::Instance()) gm->EndGame();
    SwitchMusic(AudioManager::kMusic);
}

void StageManager::MiniStageReset() {
    GameManager* gm = GameManager::Instance();
    MouseStatus* record = MouseStatus::Instance;
    if (!gm || !record) return;
    // The count is copied into n first, so the number of undo calls is fixed even if ResetMove
    // changes pieceMoved. The undo runs before the pieces are despawned and the counters zeroed.
    for (int n = record->pieceMoved; n > 0; --n) gm->ResetMove();
    if (MobManager* mobs = MobManager::Instance)
        for (Object* b : mobs->Lists) b->SetActive(false);
    record->whereToDrop.clear();
    UIGameplay* hud = Hud();
    if (hud) hud->pieces.clear();
    ResetPieceList();
    DespawnPiece();
    record->checkWin = 0;
    record->moved = 0;
    record->pieceMoved = 0;
    if (hud) hud->current = 0;
}

void StageManager::ResetPieceList() {
    Json* data = Json::Instance;
    // Without stage data, all six slots are cleared.
    int n = data ? data->limitPlace : kSlots;
    for (int k = 0; k < n && k < kSlots; ++k) pieceList[static_cast<size_t>(k)] = nullptr;
}

void StageManager::StageReset() {
    // Cancels a pending EndAfterLastDeparture, which checks this flag after its wait.
    lastTrainLeaving = false;
    MiniStageReset();
    if (anim) anim->Play("IdleTrain");
    if (Json* data = Json::Instance) data->train = 1;
    if (GameManager* gm = GameManager::Instance()) gm->hasArrived = 0;
}

void StageManager::StageClear() {
    // Saved before StageReset, which wipes the counters and puts the train number back to 1.
    if (UIManager* ui = UIManager::Instance()) ui->SaveStar();
    StageReset();
    // Covers the case without a GameManager, where MiniStageReset returns before it zeroes the
    // counters.
    if (MouseStatus* record = MouseStatus::Instance) record->pieceMoved = 0;
}

}  // namespace game
