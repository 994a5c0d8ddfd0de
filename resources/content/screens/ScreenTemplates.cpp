/*
 * Ties each screen's template name to the function that builds it, and sets up a scene with a
 * canvas and the screen manager. BuildScreens registers the templates before it creates the
 * manager, so the names can be looked up from then on.
 */
#include "ScreenTemplates.h"

#include <string>

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TemplateLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/UIManager.h"

namespace content {

void RegisterScreenTemplates(platform::TemplateLibrary& templates) {
    // The prefix is read from the manager, so that a change there reaches every registered name.
    const std::string ui = game::UIManager::ui;
    templates.Register(ui + "Loading", screens::BuildLoading);
    templates.Register(ui + "MainMenu", screens::BuildMainMenu);
    templates.Register(ui + "StageSelect", screens::BuildStageSelect);
    templates.Register(ui + "Gameplay", screens::BuildGameplay);
    templates.Register(ui + "Tutorial", screens::BuildTutorial);
    templates.Register(ui + "Pause", screens::BuildPause);
    templates.Register(ui + "LeaveConf", screens::BuildLeaveConfirm);
    templates.Register(ui + "Result", screens::BuildResult);
}

game::UIManager& BuildScreens(platform::Scene& scene, platform::Object* canvas) {
    RegisterScreenTemplates(scene.templates());
    // A canvas that is passed in is used as it stands; components are added to a new one alone.
    if (!canvas) {
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<platform::RectTransform>();
        canvas->AddComponent<platform::Canvas>();
    }
    platform::Object& holder = scene.CreateObject("UIManager");
    auto& manager = holder.AddComponent<game::UIManager>();
    manager.canvas = canvas;
    return manager;
}

}  // namespace content
