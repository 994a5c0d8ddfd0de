#pragma once
// Builds the friendly low-poly figure under a holder object whose origin is at the figure's feet: a
// capsule body, a round head with hair (or a hat), little arms and eyes looking towards the camera (-z).
// The same figure comes in three finishes: solid (people and bystanders), ghost (see-through and
// glowing, for the drop preview) and rider (a simpler look-alike that leaves with the train).

#include "content/world/FigureStyle.h"
#include "platform/render/Camera.h"  // Color

namespace platform {
class Object;
}

namespace content {

class FigureBuilder {
public:
    enum class Finish { Solid, Ghost, Rider };

    /// Adds the figure's parts as children of `holder` (all on the holder's layer).
    static void Build(platform::Object& holder, const FigureStyle& style, Finish finish);

    /// The ghost's resting glow: a soft tint of its piece's colour.
    static platform::Color GhostEmission(platform::Color clothes);

    // Part names, so a rider can be recoloured after it was built.
    static constexpr const char* kTorso = "Torso";
    static constexpr const char* kHead = "Head";
    static constexpr const char* kHair = "Hair";

    /// The height of the top of the head above the feet for a style of height 1.
    static constexpr float kHeadTop = 1.63f;

private:
    static void AddSolidExtras(platform::Object& holder, const FigureStyle& style, float headY);
};

}  // namespace content
