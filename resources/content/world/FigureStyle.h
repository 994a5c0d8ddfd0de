#pragma once
// How one low-poly figure looks: its colours and its build. Pieces, bystanders, ghosts and the riders
// that leave with the train are all drawn from a style, so look-alikes can copy one.

#include "platform/render/Camera.h"  // Color

namespace content {

struct FigureStyle {
    platform::Color clothes{1, 1, 1, 1};
    platform::Color skin{1, 0.85f, 0.72f, 1};
    platform::Color hair{0.3f, 0.2f, 0.15f, 1};
    float height = 1.0f;    ///< scales the figure's height (1: about 1.4 units)
    float girth = 1.0f;     ///< scales its width and depth
    bool hat = false;       ///< a round hat in `accent` instead of visible hair
    bool backpack = false;  ///< a backpack in `accent`
    bool scarf = false;     ///< a scarf in `accent`
    platform::Color accent{0.2f, 0.2f, 0.25f, 1};
};

}  // namespace content
