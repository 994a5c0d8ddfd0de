#include "SceneAssembly.h"

#include "TestScene.h"
#include "content/ads/AdsAssembly.h"
#include "content/screens/ScreenTemplates.h"
#include "content/world/PieceTemplate.h"
#include "content/world/Templates.h"
#include "content/world/World.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace content {

void AssembleScene(platform::Scene& scene, const platform::SdkSettings& settings, unsigned seed) {
    // The engine systems first, in the order their phases must see each other: pointer picking in the
    // world before the interface's events, animators before tweens.
    // People react only to what touches them on their own layer (other people, the train's walls, the
    // props): their touches with the floors and seats of the default layer are not worth tracking.
    platform::PhysicsWorld::Of(scene).IgnoreContacts(0, PieceTemplate::kPeopleLayer);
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
