#pragma once
// Rush hour in the light as well as in the music: while a rush-hour stage is played (from its first
// arrival until the stage ends or is left) the platform's sun warms to a late-afternoon glow, and it
// eases back to daylight afterwards. A look only; it changes nothing play reads. Main thread.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace platform {
class Light;
}

namespace game {

class RushHourLight : public platform::Component {
public:
    platform::Light* light = nullptr;  ///< the platform's sun
    platform::Color dayColor;          ///< the sun of an ordinary stage and of the menus
    platform::Color rushColor;         ///< the sun of a rush-hour stage
    platform::Color dayAmbientSky;
    platform::Color rushAmbientSky;
    float fadeSeconds = 0.6f;  ///< real seconds from one light to the other. [Limit: > 0]

    void Start() override;
    void Update() override;

    /// A rush-hour stage is being played: its train is at or on its way to or from the platform.
    static bool IsRushHourInPlay();
    /// 0 for daylight, 1 for the rush-hour glow, in between while it turns.
    float rushShare() const { return share; }

private:
    void Apply();
    float share = 0;
};

}  // namespace game
