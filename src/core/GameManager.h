#pragma once
// The game core: boot's loading sequence, the shared flags and counters of play, the win check, undo,
// and the forwarders the screens call (stage start and end, camera, ads, vibration).

#include <array>
#include <string>
#include <vector>

#include "core/SeatGrid.h"
#include "core/Singleton.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/routine/Routine.h"

namespace platform {
class Object;
}

namespace game {

class AdsManager;
class Drops;
class VibrateController;

class GameManager : public Singleton<GameManager> {
public:
    static constexpr int kCells = SeatGrid::kSeats;

    /// Where a decoration stands, and its turn about y in degrees.
    struct Placing {
        platform::Vec3 position{};
        float yaw = 0;
    };

    bool isGameplay = false;                         ///< a train stands ready and its arrival opened play
    bool startDevice = false;                        ///< first start on this device: the tutorial is due
    platform::Object* place = nullptr;               ///< parent of the 30 cells (scene)
    platform::Object* places = nullptr;              ///< the seat overlay, shown while play is open (scene)
    platform::Object* standingPoint = nullptr;       ///< on the platform's yellow line (scene)
    int limitToTiles = 0;                            ///< rush-hour departure target (scene)
    bool isDrag = false;                             ///< a piece is held
    int checkDrop = 0;                               ///< people sent to cells
    int hasArrived = 0;                              ///< people that reached their cells
    VibrateController* vibrateController = nullptr;  ///< (scene)
    AdsManager* adsManager = nullptr;                ///< handed over by the SDK controller

    // Undo scratch values: zero, nothing or empty between two UndoPress calls.
    int lastPlaced = 0, intLastPlaced = 0, tempIntLastPlaced = 0;
    platform::Object* tempBlockPlaced = nullptr;
    platform::Vec3 tempPieceLastPos{};
    std::vector<platform::Vec3> tempChildPieceLastPos;

    bool canUndo = false;
    platform::Object* cameraGameplay = nullptr;  ///< (scene)
    std::string templateDrops;                   ///< the cell template's path (scene)
    std::array<Drops*, kCells> gridDrops{};      ///< cell n at index n - 1, made at boot
    std::string trains;                          ///< the train template's path (scene)
    platform::Object* _trains = nullptr;         ///< the train made at boot
    std::string bush;                            ///< the platform decoration template (scene)
    std::vector<Placing> bushes;                 ///< where boot sets the decorations down (scene)
    platform::Vec3 trainPosition{};              ///< where boot parks the train (scene)
    float trainYaw = 0;                          ///< the parked train's turn about y, degrees (scene)
    platform::Vec3 firstCell{};                  ///< cell 1 under `place`; the rest follow row by row (scene)
    platform::Vec2 cellPitch{};                  ///< +x to the next cell in a row, -z to the next row (scene)
    platform::Object* cameraMainMenu = nullptr;  ///< (scene)
    std::string mainMenuProp;                    ///< the main-menu decoration template (scene)
    platform::Object* mainMenuPropCopy = nullptr;  ///< its one copy, made at boot

    /// Boot: the tutorial flag, the loading sequence, the six piece slots.
    void LoadingGame();
    /// The loading sequence behind the loading screen: the world's objects spread over a few frames, then
    /// the main menu over it, then the loading screen goes.
    platform::Routine Loading();

    void StartGame();
    void ResetGame();
    void EndGame();
    void ResetCamera();

    void IntertisialAds();
    void ShowBanner();
    void HideBanner();

    /// 100 ms, for every gameplay vibration.
    void DoVibrate();
    /// Ends the train when every piece's first person has arrived and nobody sent is still walking.
    void CheckWin();

    /// Takes the newest placement back; the callers check that one exists.
    void UndoPress();
    /// The undo of an undo press: only when allowed and something stands.
    void Undo();
    /// The take-back of a train reset.
    void ResetMove();

    /// The cell's name for number n (1..30): "Grid01" ... "Grid30".
    static std::string CellName(int n);

private:
    void MakeCells();
};

}  // namespace game
