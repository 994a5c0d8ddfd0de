#pragma once
// The main-menu decoration "Prefabs/Props/MenuDecoration": a little station on a grassy island, with a
// toy train, a sign, trees and a few waiting people, far below the game's platform so the gameplay
// camera never sees it. The copy puts itself at kPosition; the main-menu camera looks at it from
// kCameraPosition.

#include "platform/math/Vec3.h"

namespace platform {
class Object;
}

namespace content {

class MenuDecorationTemplate {
public:
    static constexpr const char* kPath = "Prefabs/Props/MenuDecoration";
    static constexpr platform::Vec3 kPosition{0, -40, -120};
    static constexpr platform::Vec3 kCameraPosition{0, -24, -152};
    static constexpr platform::Vec3 kCameraTarget{0, -36.8f, -120};
    /// The decoration's own layer: the menu camera draws only it, so a taller view on a narrow phone
    /// never shows the game's platform far above.
    static constexpr int kLayer = 12;

    static void Build(platform::Object& root);
};

}  // namespace content
