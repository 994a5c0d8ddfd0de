#pragma once
// A filled vector shape or icon (see Sprite) in the element's rectangle, coloured by the sprite's
// colour times the image's colour. A button or toggle with sprite swap shows its state's sprite through
// overrideSprite without losing the image's own. (platform::Image is the renderer's picture in memory,
// hence the prefix.)

#include <optional>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform {

class UiImage : public Graphic {
public:
    Sprite sprite;
    std::optional<Sprite> overrideSprite;  ///< shown instead of `sprite` while set

    const Sprite& activeSprite() const { return overrideSprite ? *overrideSprite : sprite; }

protected:
    bool Fill(UiDrawCommand& command, const UiFrame& frame) const override;
};

}  // namespace platform
