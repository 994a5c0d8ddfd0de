#pragma once
// --start-stage N: once boot has finished (the menu is up and the piece pool complete) it starts stage N
// the way a stage button does.

#include "platform/scene/Component.h"

namespace app {

class StageStarter : public platform::Component {
public:
    int stage = 1;
    void Start() override;

    /// Starts a 1-based stage through the screen manager when the screens are loaded, else directly.
    static void StartStage(int stage);
    /// Waits until boot has ended: the loading screen gone and every piece pooled.
    static platform::Routine WaitForBoot(const platform::Time& time);

private:
    platform::Routine Run();
};

}  // namespace app
