#pragma once
// A scene of its own (not the fixture's), booted frame by frame until the loading screen has gone,
// then opened on the stage select: how a returning player finds the game.

#include "platform/scene/Scene.h"
#include "screens/UIManager.h"

namespace testing_support {

/// False when the loading screen is still up after `frames` frames; the stage select is then not opened.
inline bool BootToStageSelect(platform::Scene& scene, int frames = 300) {
    auto booted = [] {
        auto* ui = game::UIManager::Instance();
        return ui && ui->loadingScreen && !ui->loadingScreen->activeSelf();
    };
    for (int frame = 0; frame < frames && !booted(); ++frame) scene.Frame(1.0 / 30);
    if (!booted()) return false;
    game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
    scene.Frame(1.0 / 30);
    return true;
}

}  // namespace testing_support
