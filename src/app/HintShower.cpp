/*
 * Polls each frame until a GameManager exists and has play open, waits 1.2 seconds more, then
 * awaits a single Ask and logs its failure as a warning.
 */
#include "app/HintShower.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"

namespace app {

using platform::Wait;

void HintShower::Start() { StartRoutine(Run()); }

platform::Routine HintShower::Run() {
    while (!game::GameManager::Instance() || !game::GameManager::Instance()->isGameplay)
        co_await Wait::NextFrame();
    co_await Wait::Seconds(1.2);  // the groups slide into their slots
    co_await StartRoutine(pilot_.Ask());
    if (!pilot_.failure().empty()) platform::Log::Warn("--show-hint: {}", pilot_.failure());
}

}  // namespace app
