#pragma once
// --start-stage N --show-hint: once the stage's first train has opened play and its groups stand in
// their slots, it asks one hint through the hint button, so a picture can show it.

#include "app/HintPilot.h"
#include "platform/scene/Component.h"

namespace app {

class HintShower : public platform::Component {
public:
    void Start() override;

private:
    platform::Routine Run();
    HintPilot pilot_{*this};
};

}  // namespace app
