#pragma once
// One run of the game: opens the store, the window (or, headless, nothing, or an offscreen context
// when a picture is asked for), builds the scene, and runs frames until it is told to stop.

#include <memory>

#include "app/BootTimeline.h"
#include "app/CommandLine.h"

namespace platform {
class KeyValueStore;
class OffscreenContext;
class Renderer;
class Scene;
class Window;
}  // namespace platform

namespace app {

class App {
public:
    explicit App(Options options);
    ~App();

    /// Runs until quit, a signal, or the --seconds limit; returns the process exit code.
    int Run();

private:
    bool OpenDisplay();
    bool StagesExist() const;
    void AddDevices();
    /// --autoplay and --start-stage drive the game like a player would.
    void AddDevelopmentDrivers();
    void AddRenderer();
    /// Runs frames until the loop should stop; false when a screenshot was asked for and not written.
    bool Loop();
    bool ScreenshotDue(double frameSeconds) const;
    bool TakeScreenshot();
    bool ShouldStop() const;

    Options options_;
    BootTimeline timeline_;
    // Declared first so that they close last: the renderer inside the scene needs the GL context.
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::OffscreenContext> offscreen_;
    std::unique_ptr<platform::KeyValueStore> store_;
    std::unique_ptr<platform::Scene> scene_;
    platform::Renderer* renderer_ = nullptr;
    class AutoPlayer* autoPlayer_ = nullptr;
    bool screenshotTaken_ = false;
};

}  // namespace app
