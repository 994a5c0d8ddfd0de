#include "SceneAssembly.h"

#include "TestScene.h"
#include "platform/scene/Scene.h"

namespace content {

void AssembleScene(platform::Scene& scene) {
    scene.CreateObject("Scene");
    BuildTestScene(scene);
}

}  // namespace content
