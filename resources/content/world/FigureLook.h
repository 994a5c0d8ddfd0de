#pragma once
// Remembers the style a figure was built with, so that look-alikes (the riders that leave with the
// train) can copy it. Visual only: nothing of the game reads it.

#include "platform/scene/Component.h"
#include "content/world/FigureStyle.h"

namespace content {

class FigureLook : public platform::Component {
public:
    FigureStyle style;
};

}  // namespace content
