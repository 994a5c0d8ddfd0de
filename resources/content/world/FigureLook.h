#pragma once
// Remembers the style a figure was built with, so that look-alikes (the riders that leave with the
// train) can copy it. Visual only: nothing of the game reads it.

#include "content/world/FigureStyle.h"
#include "platform/scene/Component.h"

namespace content {

class FigureLook : public platform::Component {
public:
    FigureStyle style;
};

}  // namespace content
