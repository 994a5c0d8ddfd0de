#pragma once
// The fixed scenery of the station: the platform (floor for walking and for presses, warm paving, the
// white edge and the yellow safety line), the tracks below the platform edge, the embankment with its
// hedge and trees beyond, and lamp posts along the sides. Also the invisible walkable floor inside the
// train and the door thresholds that join it to the platform, for the navigation mesh.

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace content {

class StationScenery {
public:
    static constexpr float kPlatformEdgeZ = 7.0f;
    static constexpr float kSafetyLineZ = 6.25f;
    static constexpr float kTrainFloorNearZ = 8.0f;  ///< just inside the carriage's platform-side sill
    static constexpr float kTrainFloorFarZ = 14.0f;  ///< just inside its far wall
    static constexpr float kTrackY = -1.3f;

    /// Builds everything under a new root object "Station" and returns the safety line.
    static platform::Object& Build(platform::Scene& scene);

private:
    static void Platform(platform::Object& station);
    static void WalkableTrainFloor(platform::Object& station);
    static void Tracks(platform::Object& station);
    static void Embankment(platform::Object& station);
    static void Lamps(platform::Object& station);
    static platform::Object& SafetyLine(platform::Object& station);
};

}  // namespace content
