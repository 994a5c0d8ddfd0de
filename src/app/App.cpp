#include "app/App.h"

#include <atomic>
#include <csignal>
#include <filesystem>

#include "SceneAssembly.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameClock.h"

namespace app {
namespace {

std::atomic<bool> interrupted{false};
void OnSignal(int) { interrupted = true; }

}  // namespace

App::App(Options options) : options_(std::move(options)) {}
App::~App() {
    scene_.reset();  // components may write to the store as they go
    store_.reset();
}

int App::Run() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::filesystem::path folder =
        options_.dataDir.empty() ? platform::KeyValueStore::DefaultFolder() : std::filesystem::path(options_.dataDir);
    store_ = std::make_unique<platform::KeyValueStore>(
        platform::KeyValueStore::Open(folder / platform::KeyValueStore::kFileName));

    scene_ = std::make_unique<platform::Scene>(options_.seed);
    scene_->SetStore(store_.get());
    content::AssembleScene(*scene_);

    auto clock = options_.headless ? platform::FrameClock::Virtual() : platform::FrameClock::Real();
    while (!ShouldStop()) scene_->Frame(clock.NextFrame(scene_->time().targetFrameRate));
    platform::Log::Info("stopped after {:.2f} s of game time, {} frames", scene_->time().time,
                        scene_->time().frameCount);
    return 0;
}

bool App::ShouldStop() const {
    if (interrupted || scene_->quitRequested()) return true;
    return options_.seconds > 0 && scene_->time().time >= options_.seconds - 1e-9;
}

}  // namespace app
