#pragma once
// One run of the game: opens the store, builds the scene, and runs frames until it is told to stop.

#include <memory>

#include "app/CommandLine.h"

namespace platform {
class KeyValueStore;
class Scene;
}  // namespace platform

namespace app {

class App {
public:
    explicit App(Options options);
    ~App();

    /// Runs until quit, a signal, or the --seconds limit; returns the process exit code.
    int Run();

private:
    bool ShouldStop() const;

    Options options_;
    std::unique_ptr<platform::KeyValueStore> store_;
    std::unique_ptr<platform::Scene> scene_;
};

}  // namespace app
