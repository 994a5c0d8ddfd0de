#pragma once
// How the navigation mesh is voxelised and how big the crowd may grow. The defaults suit people about
// 0.3 wide and 1.6 tall walking between seats 1.6 apart along x and 2 apart along z, through door
// openings about 1.6 wide. All lengths are world units, angles degrees.

namespace platform {

struct NavSettings {
    float cellSize = 0.05f;    ///< voxel width on the floor plane. [Limit: > 0]
    float cellHeight = 0.01f;  ///< voxel height; the mesh lies up to this much above the floor. [Limit: > 0]
    float agentRadius =
        0.15f;  ///< floors shrink by this much from their edges, obstacles grow by it. [Limit: >= 0]
    float agentHeight = 1.6f;     ///< clearance a floor needs above it. [Limit: > 0]
    float agentMaxClimb = 0.3f;   ///< highest step between floors that still joins them. [Limit: >= 0]
    float agentMaxSlope = 45.0f;  ///< steepest box top that is still walkable. [Limit: 0..90]
    int tileSize = 64;            ///< cells along one side of a tile (3.2 units by default). [Limit: 16..250]
    int maxObstacles = 128;       ///< obstacles carving at one time; more are refused (logged once).
    int maxAgents = 128;          ///< agents on the mesh at one time; more are refused (logged once).
    float maxAgentRadius = 1.0f;  ///< largest NavAgent radius. [Limit: > 0]
    /// How an agent samples velocities to steer round walls and other agents: finer than Detour's
    /// default, so that people pass each other in door openings.
    struct Avoidance {
        float velocityBias = 0.5f;  ///< how far the samples lean towards the wanted velocity. [Limit: 0..1]
        int divisions = 7;          ///< directions sampled on each ring. [Limit: 1..32]
        int rings = 2;              ///< rings of samples. [Limit: 1..4]
        int depth = 3;              ///< refinements round the best sample so far. [Limit: >= 1]
        /// Seconds ahead that a wall or another agent counts as a collision to steer from. Detour's 2.5 s
        /// is 20 units for a walker at 9 units/s, longer than the carriage: in an aisle a quarter of a
        /// unit wide every direction then meets a wall "soon", and the walker jitters on the spot for
        /// good. [Limit: > 0]
        float lookAhead = 1.5f;
    };
    Avoidance avoidance;
};

}  // namespace platform
