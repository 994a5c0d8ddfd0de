#pragma once
// Forwards the game's vibration requests to the device's vibration service (the scene's Vibrator
// system). Gameplay code does not call it directly but through GameManager.DoVibrate. Main thread.

#include <cstdint>

#include "platform/scene/Component.h"

namespace game {

class VibrateController : public platform::Component {
public:
    /// Vibrates for `ms` milliseconds (the value widened to 64 bits for DoVibrate).
    void Vib(int ms);
    /// Asks the device vibration service to vibrate for `ms` milliseconds. A desktop only records the
    /// request; a scene without the service does nothing, and neither does a player who switched
    /// vibration off (the stored "Vibration" setting).
    void DoVibrate(std::int64_t ms);
};

}  // namespace game
