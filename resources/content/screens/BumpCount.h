#pragma once
// The bump forecast beside the previews: while a held group's previews stand on seats that accept it,
// a small panel just beside them (right, or left near the screen's edge) says how many people its walkers
// would brush ("No bumps", "1 bump", "3 bumps"); the badges over those people are the world's
// (content/world/BumpMarks). Visual only.

#include "platform/scene/Component.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

namespace content::screens {

class BumpCountLabel : public platform::Component {
public:
    platform::Object* panel = nullptr;  ///< the panel moved beside the previews (built with it)
    platform::Text* text = nullptr;
    float besideX = 1.3f;  ///< world units right of the rightmost preview (or left of the leftmost)

    void LateUpdate() override;
    void OnDisable() override;
};

/// Builds the hidden panel under `hud`, below every control of it, with its component on `hud`.
void BuildBumpCount(platform::Object& hud);

}  // namespace content::screens
