#pragma once
// The screen templates "Prefabs/UI/..." that the screen manager copies under the canvas at boot, and
// the one call that puts the canvas and the screen manager into a scene.
//
// Layout is made for the 1080 x 1920 reference screen (canvas units) and keeps its touch targets at
// 150 units or more. Templates whose screens react to becoming active (the HUD, the result, the pause
// screen) and every other screen hidden at boot are built inactive, so that the copy made at boot does
// not play a sound or show a banner before the screen manager has put it away.

#include <string_view>

namespace platform {
class Object;
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace game {
class UIManager;
class UISettings;
}  // namespace game

namespace content {

/// Registers the eight screen templates.
void RegisterScreenTemplates(platform::TemplateLibrary& templates);

/// Registers the templates and makes the screen manager's object ("UIManager") with its canvas set:
/// `canvas` when given (an object with a Canvas), else a new root object "Canvas" with a Canvas. The
/// screens themselves are made later by UIManager::LoadUI, which the boot starts.
game::UIManager& BuildScreens(platform::Scene& scene, platform::Object* canvas = nullptr);

namespace screens {
void BuildLoading(platform::Object& root);
void BuildMainMenu(platform::Object& root);
void BuildStageSelect(platform::Object& root);
void BuildGameplay(platform::Object& root);
void BuildTutorial(platform::Object& root);
void BuildPause(platform::Object& root);
void BuildLeaveConfirm(platform::Object& root);
void BuildResult(platform::Object& root);
/// The settings panel over `screen` (the main menu, the pause screen), hidden until opened.
game::UISettings& BuildSettings(platform::Object& screen);
}  // namespace screens

}  // namespace content
