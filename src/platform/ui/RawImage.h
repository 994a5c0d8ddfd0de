#pragma once
// Shows an OpenGL texture (a video frame, for instance) stretched over the element's rectangle and
// tinted by its colour. With no texture it draws nothing.

#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
public:
    unsigned texture = 0;  ///< GL texture name, owned by whoever made it; 0: none

protected:
    bool Fill(UiDrawCommand& command, const UiFrame& frame) const override;
};

}  // namespace platform
