#include "app/App.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoPlayer.h"
#include "app/HintShower.h"
#include "app/StageStarter.h"
#include "content/SceneAssembly.h"
#include "content/world/Palette.h"
#include "core/LevelManager.h"
#include "platform/audio/AudioDevice.h"
#include "platform/log/Log.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/Vibrator.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/FrameClock.h"
#include "platform/window/OffscreenContext.h"
#include "platform/window/Window.h"
#ifdef __EMSCRIPTEN__
#include "platform/window/WebPage_web.h"
#endif

namespace app {
namespace {

std::atomic<bool> interrupted{false};
void OnSignal(int) { interrupted = true; }

// A headless picture is drawn at the portrait reference resolution unless --size asks for another.
constexpr int kPictureWidth = 1080, kPictureHeight = 1920;
// Without --at, the picture shows the scene once its first frames have set it up.
constexpr long kFirstFrames = 3;
constexpr double kSleepSeconds = 0.1;  // how often a sleeping app looks at its events
constexpr int kSideBarEdge = 6;        // pixels of yellow edge beside the game in a wide window

// The per-user cache folder: what is kept there can always be made again (the voxelised navigation
// tiles of the station), so it stays apart from the progress in the data folder.
std::filesystem::path UserCacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "boarding";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".cache" / "boarding";
}

}  // namespace

App::App(Options options)
    : options_(std::move(options)), timeline_(options_.timeline && !options_.testScene ? stderr : nullptr) {}
App::~App() {
    scene_.reset();  // components may write to the store as they go; the renderer needs the context
    store_.reset();
}

int App::Run() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::filesystem::path folder = options_.dataDir.empty() ? platform::KeyValueStore::DefaultFolder()
                                                            : std::filesystem::path(options_.dataDir);
    store_ = std::make_unique<platform::KeyValueStore>(
        platform::KeyValueStore::Open(folder / platform::KeyValueStore::kFileName));

    platform::NavTileMesh::SetCacheFolder(UserCacheFolder().string());
    scene_ = std::make_unique<platform::Scene>(options_.seed);
    scene_->SetStore(store_.get());
    if (!options_.resources.empty()) scene_->resources().SetRoot(options_.resources);
    // The screen's size is known before the content is built, so the interface lays out for it.
    if (!OpenDisplay()) return 1;
    timeline_.Mark(window_ ? "window open" : "display ready");
    AddDevices();
    timeline_.Mark("sound device open");
    if (options_.testScene)
        content::AssembleTestScene(*scene_);
    else
        content::AssembleScene(
            *scene_,
            platform::SdkSettings::Load(options_.settingsFile.empty()
                                            ? platform::SdkSettings::DefaultFile()
                                            : std::filesystem::path(options_.settingsFile)),
            options_.seed);
    timeline_.Mark("content assembled");
    if (!options_.testScene && !StagesExist()) return 2;
    AddDevelopmentDrivers();
    // Added last, the renderer draws after every other system's drawing-phase work.
    AddRenderer();
    timeline_.Mark("scene built");

    bool good = Loop();
    if (autoPlayer_ && (autoPlayer_->failed() || !autoPlayer_->finished())) good = false;
    platform::Log::Info("stopped after {:.2f} s of game time, {} frames", scene_->time().time,
                        scene_->time().frameCount);
    return good ? 0 : 1;
}

// The stage numbers asked for must be stages of the files just read.
bool App::StagesExist() const {
    const int stages = game::LevelManager::StageCount();
    const int last = options_.lastStage > 0 ? options_.lastStage : stages;
    if (options_.autoplay && (stages == 0 || options_.firstStage > last || last > stages)) {
        std::fprintf(stderr, "boarding: --stages %d-%d: the stage files hold %d stages\n",
                     options_.firstStage, last, stages);
        return false;
    }
    if (!options_.autoplay && options_.startStage > stages) {
        std::fprintf(stderr, "boarding: --start-stage %d: the stage files hold %d stages\n",
                     options_.startStage, stages);
        return false;
    }
    return true;
}

bool App::OpenDisplay() {
    const bool sized = options_.width > 0 && options_.height > 0;
    if (!options_.headless) {
        platform::Window::Settings settings;
        if (sized) settings.width = options_.width, settings.height = options_.height;
        window_ = platform::Window::Open(*scene_, settings);
        return window_ != nullptr;
    }
    // A headless run lays the screens out for --size, drawn or not.
    if (sized) scene_->input().SetScreenSize(options_.width, options_.height);
    // A headless run without a picture to make never touches the video system.
    if (options_.screenshot.empty()) return true;
    offscreen_ = platform::OffscreenContext::Create();
    if (!offscreen_) return false;
    if (!sized) scene_->input().SetScreenSize(kPictureWidth, kPictureHeight);
    return true;
}

void App::AddDevices() {
    // Headless runs never open an audio device, so tests and CI stay silent and quick.
    auto output =
        options_.headless ? platform::AudioDevice::Output::None : platform::AudioDevice::Output::Default;
    auto& audio = scene_->AddSystem<platform::AudioDevice>(output);
    scene_->AddSystem<platform::Vibrator>();
    if (window_) window_->SetSleepHooks([&audio] { audio.Pause(); }, [&audio] { audio.Resume(); });
}

void App::AddDevelopmentDrivers() {
    if (options_.autoplay) {
        auto& player = scene_->CreateObject("AutoPlayer").AddComponent<AutoPlayer>();
        player.firstStage = options_.firstStage;
        player.lastStage = options_.lastStage > 0 ? options_.lastStage : game::LevelManager::StageCount();
        player.joystick = options_.joystick;
        player.byHints = options_.byHints;
        player.tracePointer = options_.tracePointer;
        player.traceForecast = options_.traceForecast;
        player.report = [](const std::string& line) {
            std::fputs((line + "\n").c_str(), stdout);
            std::fflush(stdout);
        };
        autoPlayer_ = &player;
    } else if (options_.startStage > 0) {
        scene_->CreateObject("StageStarter").AddComponent<StageStarter>().stage = options_.startStage;
        if (options_.showHint) scene_->CreateObject("HintShower").AddComponent<HintShower>();
    }
}

void App::AddRenderer() {
    if (window_) {
        renderer_ = &scene_->AddSystem<platform::Renderer>(*scene_, platform::Renderer::Output::Window);
        renderer_->sideBars = {content::Palette::SideBar(), content::Palette::SafetyYellow(), kSideBarEdge};
    }
    if (offscreen_) {
        renderer_ = &scene_->AddSystem<platform::Renderer>(*scene_, platform::Renderer::Output::Offscreen);
        renderer_->enabled = false;  // only the frame of the picture is drawn
    }
}

bool App::Loop() {
    struct LoopState {
        platform::FrameClock clock;
        bool slept = false;
        bool good = true;
    };
    // On the heap: in a browser this function's stack is gone while the frames run.
    auto state = std::make_shared<LoopState>(
        LoopState{options_.headless ? platform::FrameClock::Virtual() : platform::FrameClock::Real()});
    // One pass of the loop; false once the loop should end.
    auto frame = [this, state]() -> bool {
        if (ShouldStop()) return false;
        if (window_) {
            window_->PumpEvents();
            if (window_->asleep()) {
                state->clock.Idle(kSleepSeconds);
                state->slept = true;
                return true;
            }
            if (state->slept) state->clock = platform::FrameClock::Real();  // time asleep is no frame's time
            state->slept = false;
        }
        const double frameSeconds = state->clock.NextFrame(scene_->time().targetFrameRate);
        const bool pictureDue = ScreenshotDue(frameSeconds);
        if (offscreen_) renderer_->enabled = pictureDue;
        if (window_)
            renderer_->SetWindowArea(window_->drawableWidth(), window_->drawableHeight(),
                                     window_->gameLeft());
        timeline_.FrameStarts();
        scene_->Frame(frameSeconds);
        store_->RetryWaiting();  // writes that wait for another program's lock on the store
        if (pictureDue && !TakeScreenshot()) {
            state->good = false;
            return false;
        }
        timeline_.Presenting();
        if (window_) window_->Present();
        timeline_.FrameShown();
        return true;
    };
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one pass per animation frame, for the page's whole life; this call
    // never returns.
    platform::web::RunFrames([frame] {
        frame();
        platform::web::EndOfFrame();
    });
#else
    while (frame()) {
    }
#endif
    return state->good;
}

// The picture is of the first frame that starts at --at seconds of the run (unscaled, so a paused game
// is still pictured) and is at least one of the first few frames in.
bool App::ScreenshotDue(double frameSeconds) const {
    if (options_.screenshot.empty() || screenshotTaken_) return false;
    const platform::Time& t = scene_->time();
    const double start = t.unscaledTime + std::min<double>(frameSeconds, t.maximumDeltaTime);
    return t.frameCount + 1 >= kFirstFrames && start >= options_.screenshotAt - 1e-6;
}

bool App::TakeScreenshot() {
    screenshotTaken_ = true;
    platform::Image picture = renderer_ ? renderer_->ReadPixels() : platform::Image{};
    if (picture.empty()) {
        platform::Log::Error("no picture for {}: nothing was drawn", options_.screenshot);
        return false;
    }
    if (!picture.SavePng(options_.screenshot)) return false;
    platform::Log::Info("picture {} ({}x{}, {} draw calls) at {:.2f} s", options_.screenshot, picture.width,
                        picture.height, renderer_->lastDrawCalls(), scene_->time().unscaledTime);
    return true;
}

bool App::ShouldStop() const {
    if (interrupted || scene_->quitRequested()) return true;
    if (autoPlayer_ && (autoPlayer_->finished() || autoPlayer_->failed())) return true;
    const bool wantsPicture = !options_.screenshot.empty();
    if (wantsPicture && !screenshotTaken_) return false;
    if (options_.seconds > 0) return scene_->time().time >= options_.seconds - 1e-9;
    return wantsPicture;  // the picture was the whole job
}

}  // namespace app
