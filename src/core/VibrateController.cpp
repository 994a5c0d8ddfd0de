#include "core/VibrateController.h"

#include "platform/scene/Scene.h"
#include "platform/sdk/Vibrator.h"

namespace game {

void VibrateController::Vib(int ms) { DoVibrate(static_cast<std::int64_t>(ms)); }

void VibrateController::DoVibrate(std::int64_t ms) {
    if (auto* vibrator = scene().GetSystem<platform::Vibrator>()) vibrator->Vibrate(ms);
}

}  // namespace game
