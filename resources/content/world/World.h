#pragma once
// The scene's own objects: the cameras, the sun, the station (platform, tracks, the walkable floor of
// the train and its door thresholds), the seat overlay with the cells' parent, and the long-lived game
// components with every field the scene configures. The templates they name must be registered first
// (RegisterWorldTemplates). Builds the navigation mesh from the floors before it returns.

#include <array>

#include "platform/math/Vec3.h"

namespace game {
class GameManager;
}
namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace content {

struct WorldObjects {
    platform::Object* cameraGameplay = nullptr;  ///< orthographic, tagged "MainCamera"
    platform::Object* cameraMainMenu = nullptr;  ///< perspective, inactive until boot shows it
    platform::Object* places = nullptr;          ///< the seat overlay, hidden until a train opens play
    platform::Object* place = nullptr;           ///< parent of the 30 cells
    platform::Object* standingPoint = nullptr;   ///< on the yellow safety line
    game::GameManager* gameManager = nullptr;
};

class World {
public:
    static constexpr float kCameraPitch = 64;
    static constexpr float kCameraSize = 16;
    static constexpr float kCameraHeight = 10;
    /// The picture slides up by this part of the view's half height (the camera stays where the game
    /// core and the camera's bounds put it): at stage start the back slots come into view above the
    /// bottom controls, and the seats come down from under the top ones.
    static constexpr float kCameraLensShiftY = -0.22f;
    /// The screen the views are framed for (9:16); narrower phones see the same width and more height.
    static constexpr float kReferenceAspect = 9.0f / 16.0f;
    /// Where the camera stands before the first stage: every seat and all six waiting slots in view.
    static constexpr float kCameraZ = -4;
    /// Rush-hour departure target; the stage data holder is given the same value.
    static constexpr int kLimitToTiles = 30;
    /// Where a train's pieces wait, slot by slot (three in front, three behind), and where each slot's
    /// piece comes in from before it slides there.
    static constexpr std::array<platform::Vec3, 6> kSlots{{{-5.3f, -0.5f, -3},
                                                           {0, -0.5f, -8},
                                                           {5.3f, -0.5f, -3},
                                                           {-5.3f, -0.5f, -10},
                                                           {0, -0.5f, -15},
                                                           {5.3f, -0.5f, -10}}};
    static constexpr std::array<platform::Vec3, 6> kSlotEntries{
        {{-5.3f, 0, -16}, {0, 0, -21}, {5.3f, 0, -16}, {-5.3f, 0, -23}, {0, 0, -28}, {5.3f, 0, -23}}};
};

/// Builds the scene's objects; every game component wakes with its fields set.
WorldObjects BuildWorld(platform::Scene& scene);

}  // namespace content
