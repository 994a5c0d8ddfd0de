#pragma once
// The settings' avoidance sampling in the form Detour's crowd takes it: for the desktop's crowd and for
// the bare crowd the busy-frame benchmark runs beside it. Names Detour, so only the navigation module's
// own sources (and benchmarks) include it.

#include <DetourCrowd.h>

#include "platform/nav/NavSettings.h"

namespace platform {

/// `base` (the crowd's own parameters) with the sampling of `a`.
inline dtObstacleAvoidanceParams CrowdAvoidance(const NavSettings::Avoidance& a,
                                                dtObstacleAvoidanceParams base) {
    base.velBias = a.velocityBias;
    base.adaptiveDivs = static_cast<unsigned char>(a.divisions);
    base.adaptiveRings = static_cast<unsigned char>(a.rings);
    base.adaptiveDepth = static_cast<unsigned char>(a.depth);
    base.horizTime = a.lookAhead;
    return base;
}

}  // namespace platform
