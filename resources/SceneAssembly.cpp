#include "SceneAssembly.h"

#include "platform/scene/Scene.h"

namespace content {

void AssembleScene(platform::Scene& scene) {
    // The game's content arrives here piece by piece; until then the scene holds its root only.
    scene.CreateObject("Scene");
}

}  // namespace content
