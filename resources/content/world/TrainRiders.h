#pragma once
// The seated people leave with the train as look-alikes: when a departure starts, everyone standing on
// the carriage floor is copied onto one of the carriage's rider figures (same spot, turn, colours and
// build), because the game takes its people back to the platform at that very moment. The riders go
// when the next arrival (or the idle state) begins. Visual only; it listens to the train's animator.

#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Animator;
class Object;
}  // namespace platform

namespace content {

class FigureLook;

class TrainRiders : public platform::Component {
public:
    platform::Object* carriage = nullptr;   ///< the moving body of the train
    std::vector<platform::Object*> riders;  ///< inactive look-alikes under the carriage

    void Awake() override;
    void OnDestroy() override;

    /// Riders shown now.
    int boarded() const;

private:
    void OnState(const std::string& state);
    void Board();
    void Clear();
    void Dress(platform::Object& rider, const FigureLook& look);

    platform::Animator* animator_ = nullptr;
    int listener_ = 0;
};

}  // namespace content
