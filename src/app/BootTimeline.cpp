/*
 * Prints start-up moments and slow frames to a FILE, each stamped with the seconds since the
 * process began. Each frame is expected to call FrameStarts, Presenting and FrameShown in that
 * order; the last measures the frame and then runs Watch, which polls the scene. The moments are
 * one-way flags, each printed as it flips, and some wait for an earlier one, so the order of the
 * checks in Watch matters. With a null FILE the frame calls return without reading the clock.
 */
#include "app/BootTimeline.h"

#include <algorithm>

#include "ads/CPVideo.h"
#include "ads/SDKController.h"
#include "core/GameManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/time/ProcessAge.h"
#include "platform/video/VideoPlayer.h"
#include "screens/UIManager.h"

namespace app {
namespace {

constexpr double kSlowFrameSeconds = 1.0 / 30.0;
// How long after the clip's first picture its start-up counts as still going: mpv's threads and the
// first uploads settle within a second.
constexpr long kClipSettleFrames = 30;

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename T>
T* Find(platform::Scene* scene) {
    return scene ? scene->FindObjectOfType<T>() : nullptr;
}

}  // namespace

BootTimeline::BootTimeline(std::FILE* out) : out_(out) {
    // The steady clock has no meaningful zero, so the process's age is taken off one reading to
    // find its start: a reading of 1000 s at age 0.4 s gives 999.6, and a later reading of 1002
    // prints as 2.400.
    if (out_) startOffset_ = SteadyNow() - platform::ProcessAge();
}

double BootTimeline::SinceStart() const { return SteadyNow() - startOffset_; }

void BootTimeline::Mark(std::string_view what) {
    if (!out_) return;
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(out_, "timeline %7.3f s  %.*s\n", SinceStart(), static_cast<int>(what.size()), what.data());
    std::fflush(out_);
}

void BootTimeline::FrameStarts() {
    if (out_) frameStart_ = Clock::now();
}

void BootTimeline::Presenting() {
    if (out_) presenting_ = Clock::now();
}

void BootTimeline::FrameShown() {
    if (!out_) return;
    const Clock::time_point now = Clock::now();
    ++frames_;
    char line[160];
    if (frames_ == 1) {
        std::snprintf(line, sizeof line, "frame 1 shown");
        Mark(line);
    } else {
        // Runs from one shown frame to the next, so it also holds time outside the two parts
        // printed below, which may add up to less.
        const double seconds = std::chrono::duration<double>(now - lastFrame_).count();
        if (clipAsked_ && framesSinceClip_ < kClipSettleFrames)
            worstSinceClip_ = std::max(worstSinceClip_, seconds);
        if (seconds > kSlowFrameSeconds) {
            const auto ms = [](Clock::duration d) {
                return std::chrono::duration<double, std::milli>(d).count();
            };
            std::snprintf(line, sizeof line, "slow frame %ld: %.1f ms (scene %.1f ms, present %.1f ms)",
                          frames_, seconds * 1000, ms(presenting_ - frameStart_), ms(now - presenting_));
            Mark(line);
        }
    }
    lastFrame_ = now;
    Watch();
}

// What the game has done since the last frame, read from the scene's long-lived components.
void BootTimeline::Watch() {
    platform::Scene* scene = platform::Scene::Current();
    char line[160];
    // Stands above the check that sets loadingGone_, so a loading screen found gone after frame
    // 100 gives this line after frame 101.
    if (menuUp_ && loadingGone_ && !menuTouchable_) {
        // The frame that hid the loading screen has been shown: the next one takes the menu's taps.
        menuTouchable_ = true;
        std::snprintf(line, sizeof line, "main menu can be touched (frame %ld)", frames_);
        Mark(line);
    }
    if (!worldMade_) {
        auto* game = Find<game::GameManager>(scene);
        if (game && game->cameraMainMenu && game->cameraMainMenu->activeSelf()) {
            worldMade_ = true;
            Mark("world made; the loading wait starts");
        }
    }
    if (auto* ui = Find<game::UIManager>(scene)) {
        if (!menuUp_ && ui->mainMenu && ui->mainMenu->activeSelf()) {
            menuUp_ = true;
            Mark("main menu up, under the loading screen");
        }
        if (menuUp_ && !loadingGone_ && ui->loadingScreen && !ui->loadingScreen->activeSelf()) {
            loadingGone_ = true;
            Mark("loading screen gone");
        }
    }
    if (clipShown_) {
        // The frame with the first picture leaves the count at 0 and each later one adds 1. The
        // line prints at 30; the next pass makes it 31, which ends the counting.
        if (framesSinceClip_ <= kClipSettleFrames && ++framesSinceClip_ == kClipSettleFrames) {
            std::snprintf(line, sizeof line, "clip settled: worst frame %.1f ms since it was asked for",
                          worstSinceClip_ * 1000);
            Mark(line);
        }
        return;
    }
    auto* sdk = Find<game::SDKController>(scene);
    platform::VideoPlayer* player = sdk && sdk->cpVideo ? sdk->cpVideo->videoPlayer : nullptr;
    if (!player) return;
    if (!clipAsked_ && player->isPlaying()) {
        clipAsked_ = true;
        Mark("promotion clip asked for");
    }
    if (clipAsked_ && player->hasPicture()) {
        clipShown_ = true;
        Mark("promotion clip's first picture");
    }
}

}  // namespace app
