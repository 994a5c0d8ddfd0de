#pragma once
// The stage manager: runs a stage as three trains in a row and owns the piece pool. For each train it
// loads the layout, brings the train in, hands out the pieces and slides them to their six slots, and
// when the arrival opens play marks the taken cells and puts bystanders on them. When a train is
// complete it departs, every placement is taken back, and the next one comes; after the third the stage
// is rated and everything is reset. Main thread.

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/SeatGrid.h"
#include "core/Singleton.h"
#include "pieces/PieceFootprints.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/routine/Routine.h"
#include "stages/PieceStruct.h"

namespace platform {
class Animator;
class Material;
class NavObstacle;
class Object;
}  // namespace platform

namespace game {

class StageManager : public Singleton<StageManager> {
public:
    static constexpr int MAX_PIECE_VARIANT = PieceFootprints::kLastVariant;  ///< the pool holds every variant
    static constexpr const char* PIECE_PATH = "Prefabs/Pieces/";
    static constexpr int kSlots = 6;
    static constexpr int kCopiesPerVariant = 3;
    /// The loading budget the pool spends at boot, in fixed steps (0.02 s of game time each): PreLoad
    /// waits one before the plan, one per variant planned (Init), one per copy made (Load), one after
    /// each variant and one at the end. The boot's loading screen must stay up longer than this
    /// (StageStarter waits 2.6 s); every variant added costs kCopiesPerVariant + 2 steps more.
    static constexpr int kPoolFixedSteps = 2 + MAX_PIECE_VARIANT * (kCopiesPerVariant + 2);

    // --- the pool ---
    std::vector<PieceStruct> piecePool;                      ///< the plan: one entry per variant
    std::map<int, std::deque<platform::Object*>> pieceDict;  ///< the copies of each variant, by tag

    // --- the cycle ---
    int currStage = 1;   ///< stage in play, 0-based (stage n shown is n - 1)
    int stageClear = 0;  ///< copy of the stored "LevelClear"
    /// Game seconds the last train takes to leave: the result waits for it, so the player sees it go.
    float lastDepartureSeconds = 0;
    platform::Animator* anim = nullptr;                  ///< the train's animator, set at boot
    std::array<platform::Vec3, kSlots> piecePos{};       ///< waiting positions of the six slots (scene)
    std::array<platform::Vec3, kSlots> piecePosSpawn{};  ///< where each slot's piece comes in from (scene)
    std::array<platform::Object*, kSlots> pieceList{};

    void Start() override;

    // Pool.
    platform::Routine PreLoad(platform::Object* pieceParent);
    platform::Routine Init();
    platform::Routine Load(std::string path, std::function<void(platform::Object*)> act,
                           platform::Object* parent);
    /// The next copy of variant `tag` at `pos` and `rot`; nullptr when the pool has no such variant.
    platform::Object* SpawnPiece(int tag, platform::Vec3 pos, platform::Quat rot);
    void DespawnPiece();
    void DespawnPiece(int tag);
    /// True once every variant has its three copies.
    bool IsPoolComplete() const;

    // Cycle.
    void ReferObj();
    void StageStart();
    void MiniStageStart();
    void PieceSpawn();
    void ResetGrid();
    void MiniStageClear();
    void MiniStageReset();
    void ResetPieceList();
    void StageReset();
    void StageClear();

    /// Spawns the current train's pieces into their slots and slides them in (shared with rush hour).
    void SpawnAndSlide(int slot, int tag);

private:
    void DespawnFront(std::deque<platform::Object*>& queue);
    void SetCell(int cellIndex, bool taken, platform::Material* material, platform::NavObstacle* obstacle);
    void PlaceBystanders();
    platform::Routine EndAfterLastDeparture(int departure);

    bool lastTrainLeaving = false;
    int departures = 0;  ///< counts last departures, so a stage left meanwhile never ends twice

    std::array<platform::Material*, SeatGrid::kSeatsPerRow> dropcolor1{}, dropcolor2{}, dropcolor3{};
    std::array<platform::NavObstacle*, SeatGrid::kSeatsPerRow> drop1{}, drop2{}, drop3{};
};

}  // namespace game
