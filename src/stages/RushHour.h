#pragma once
// The rush-hour controller: in a rush-hour stage every train draws its layout at random from the shared
// pool of rush-hour layouts, with odds that depend on the stage (RushHourDraw), and hands out that
// layout's pieces as an ordinary train does. Main thread.

#include <array>
#include <vector>

#include "platform/scene/Component.h"

namespace game {

class RushHour : public platform::Component {
public:
    /// The controller of the scene; set as soon as it wakes, cleared when it goes.
    static inline RushHour* Instance = nullptr;

    std::array<int, 20> listStage{};  ///< layout index bounds of the draw; entry i holds i
    int stagePool = 0;                ///< the drawn layout index, read by Json::RRushhour()
    int pool = 0;                     ///< the last roll, 0..9
    std::vector<int> givenThisStage;  ///< the layouts the stage's earlier trains were given

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Loads and lays out the current train of a rush-hour stage; nothing in an ordinary stage.
    void RushStart();
    /// Draws stagePool for the stage index; an index that does not draw keeps the last one. A layout in
    /// givenThisStage is drawn again among its range's others.
    void RushPool(int index);
};

}  // namespace game
