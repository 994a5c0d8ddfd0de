#pragma once
// A marker that templates put on controls with a squeeze look; it carries no data and does nothing.

#include "platform/scene/Component.h"

namespace game {

class SqueezeAnimation : public platform::Component {};

}  // namespace game
