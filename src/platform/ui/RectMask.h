#pragma once
// Clips everything below its object to its object's rectangle: children outside it are neither drawn
// nor hit. Put it on a scroll view's viewport. Nested masks clip to their intersection.

#include "platform/scene/Component.h"

namespace platform {

class RectMask : public Component {};

}  // namespace platform
