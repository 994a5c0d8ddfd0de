#pragma once
// A text label laid out by the renderer in the element's rectangle. Unlike images, labels are not
// raycast targets unless asked, so a caption never steals a press from the button under it and a
// label over the world never blocks a drag.

#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Text : public Graphic {
public:
    Text();

    std::string text;     ///< UTF-8
    float fontSize = 48;  ///< reference pixels. [Limit: > 0]
    UiAlign alignX = UiAlign::Centre;
    UiAlign alignY = UiAlign::Centre;

protected:
    bool Fill(UiDrawCommand& command, const UiFrame& frame) const override;
};

}  // namespace platform
