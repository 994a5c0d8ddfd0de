#pragma once
// The train's clip events: its arrival and departure clips open and close play by calling these four
// operations at moments set in the clips themselves.

#include "platform/scene/Component.h"

namespace game {

class EventAnim : public platform::Component {
public:
    void Awake() override;

    void UpperDis();           ///< the seats go, play closes
    void UpperAppear();        ///< the seats show, the grid is reset, play opens
    void SoundTrainArrived();  ///< sound effect 2
    void NextStage();          ///< replays the arrival
};

}  // namespace game
