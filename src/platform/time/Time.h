#pragma once
// The frame's clock readings, written by the scene's frame function and read by everything else.
// All durations are seconds. During a fixed step, deltaTime reads as fixedDeltaTime.

namespace platform {

struct Time {
    float timeScale = 1.0f;                ///< 0 pauses game time and fixed steps. [Limit: >= 0]
    float deltaTime = 0;                   ///< scaled time of this frame (fixedDeltaTime inside a fixed step)
    float unscaledDeltaTime = 0;           ///< real time of this frame, capped at maximumDeltaTime
    double time = 0;                       ///< scaled time since start, at the start of this frame
    double unscaledTime = 0;               ///< unscaled time since start, at the start of this frame
    double realtimeSinceStartup = 0;       ///< real time since start; also advances inside a frame
    float fixedDeltaTime = 0.02f;          ///< scaled length of one fixed step
    double fixedTime = 0;                  ///< scaled time of the latest fixed step
    float maximumDeltaTime = 1.0f / 3.0f;  ///< a longer frame counts as this long (catch-up cap)
    long frameCount = 0;                   ///< frames begun since start
    long fixedStepCount = 0;               ///< fixed steps run since start
    int targetFrameRate = -1;              ///< frame cap for the real clock; -1 means uncapped
    bool inFixedStep = false;
};

}  // namespace platform
