#pragma once
// The scene's sun: a directional light shining along its object's forward (+z), plus the ambient
// light that fills the shadowed sides. The renderer uses the first enabled Light on an active object;
// with none it lights the scene as a default Light would.

#include "platform/render/Camera.h"  // Color
#include "platform/scene/Component.h"

namespace platform {

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.92f, 1};
    float intensity = 0.8f;  ///< multiplies color. [Limit: >= 0]
    /// Ambient light on surfaces facing up and facing down; sides get a blend of the two.
    Color ambientSky{0.62f, 0.66f, 0.74f, 1};
    Color ambientGround{0.36f, 0.34f, 0.34f, 1};
};

}  // namespace platform
