#include "core/VibrateController.h"

#include "core/SavedProgress.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/Vibrator.h"

namespace game {

void VibrateController::Vib(int ms) { DoVibrate(static_cast<std::int64_t>(ms)); }

// With vibration switched off in the settings no request reaches the device at all.
void VibrateController::DoVibrate(std::int64_t ms) {
    if (!SavedProgress::Vibration(scene().store())) return;
    if (auto* vibrator = scene().GetSystem<platform::Vibrator>()) vibrator->Vibrate(ms);
}

}  // namespace game
