#include "SceneAssembly.h"

#include "TestScene.h"
#include "ads/AdsAssembly.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "screens/ScreenTemplates.h"
#include "world/Templates.h"
#include "world/World.h"

namespace content {

void AssembleScene(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed) {
    // The engine systems first, in the order their phases must see each other: pointer picking in the
    // world before the interface's events, animators before tweens.
    platform::PhysicsWorld::Of(scene);
    platform::UiSystem::Of(scene);
    platform::AnimatorSystem::Of(scene);
    platform::TweenSystem::Of(scene);

    RegisterWorldTemplates(scene.templates());
    BuildScreens(scene);
    BuildWorld(scene);
    BuildAds(scene, settings, seed);
}

void AssembleTestScene(platform::Scene& scene) { BuildTestScene(scene); }

}  // namespace content
