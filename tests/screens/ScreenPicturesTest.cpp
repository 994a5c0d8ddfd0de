// Every screen drawn by the real renderer into an offscreen picture at the reference size, checked at
// a few pixels whose colour the templates decide. With BOARDING_SCREEN_PICTURES set to a folder, the
// pictures are also written there as PNGs; scripts/pictures copies them into docs/screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/screens/UiKit.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Toggle.h"
#include "platform/window/OffscreenContext.h"
#include "screens/ScreensFixture.h"
#include "screens/StageButton.h"
#include "screens/UIGameplay.h"
#include "screens/UILeaveConfirm.h"
#include "screens/UIMenu.h"
#include "screens/UIPaused.h"
#include "screens/UIResult.h"
#include "screens/UISettings.h"
#include "screens/UIStageSelect.h"
#include "support/PictureKeeper.h"

namespace {

using game::UIManager;
using platform::Color;
using platform::Object;
namespace palette = content::ui::palette;

class ScreenPictures : public screens_testing::ScreensFixture {
protected:
    void SetUp() override {
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        ScreensFixture::SetUp();
        renderer_ = &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
        ASSERT_TRUE(renderer_->ok());
        renderer_->enabled = false;  // only the frames pictured are drawn
    }
    void TearDown() override {
        ScreensFixture::TearDown();
        scene_.reset();  // GL objects go while the context is still there
        context_.reset();
    }

    platform::Image Picture(const std::string& name) {
        Step();  // overlays that other systems update in the animation phase show one frame later
        renderer_->enabled = true;
        Step();
        renderer_->enabled = false;
        return testing_support::KeepIfAsked(renderer_->ReadPixels(), name);
    }
    /// The pixel `inset` pixels inside the left edge of an element, half way up (picture rows run
    /// from the top, the interface's from the bottom).
    static Color LeftInside(const platform::Image& picture, Object& o, float inset = 24) {
        platform::UiRect r = platform::RectTransform::Of(o).screenRect();
        return picture.At(static_cast<int>(r.min.x + inset), picture.height - static_cast<int>(r.center().y));
    }
    static Color At(const platform::Image& picture, Object& o, platform::Vec2 offset = {}) {
        platform::Vec2 p = platform::RectTransform::Of(o).screenRect().center() + offset;
        return picture.At(static_cast<int>(p.x), picture.height - static_cast<int>(p.y));
    }
    static void ExpectColour(Color got, Color want, const char* what) {
        const float tolerance = 14 / 255.0f;
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

private:
    // Declared in this class, it would be destroyed before the inherited scene, so TearDown resets
    // the scene by hand first.
    std::unique_ptr<platform::OffscreenContext> context_;
    // Belongs to the scene, which made it in AddSystem, so it must not be used once the scene is
    // reset. It stays null when SetUp skips.
    platform::Renderer* renderer_ = nullptr;
};

TEST_F(ScreenPictures, EveryScreenDrawsInItsColours) {
    MakeScreensOnly(true);
    ASSERT_TRUE(RunUntil([this] { return ui->resultScreen != nullptr; }, 5));
    ExpectColour(Picture("loading").At(20, 20), palette::kSand, "loading background");

    ui->mainMenu->SetActive(true);
    ui->loadingScreen->SetActive(false);
    Step();
    auto* menu = ui->mainMenu->GetComponent<game::UIMenu>();
    platform::Image shot = Picture("main-menu");
    ExpectColour(LeftInside(shot, menu->playButton->gameObject()), palette::kTerracotta, "Play button");
    ExpectColour(LeftInside(shot, menu->soundToggle->gameObject(), 16), palette::kTeal, "sound toggle, on");

    store.SetInt("LevelClear", 3);
    for (int n = 1; n <= 3; ++n) store.SetInt("Level" + std::to_string(n), 4 - n);
    ui->UIState(UIManager::kStageSelect);
    Step();
    shot = Picture("stage-select");
    Object& stage1 = ui->stageButton(0)->gameObject();
    ExpectColour(At(shot, stage1, {0, 70}), palette::kWhite, "an open stage's card");
    ExpectColour(At(shot, *ui->uiStage->EarnedStar(0, 0)), palette::kStar, "stage 1's first star");

    stages->currStage = 0;
    ui->UIState(UIManager::kGameplay);
    shot = Picture("gameplay");
    ExpectColour(LeftInside(shot, ui->uiGameplay->pause->gameObject(), 20), palette::kTerracotta,
                 "pause button");
    ExpectColour(At(shot, *ui->uiGameplay->starCount[0]), palette::kStar, "the HUD's first star");

    // The tutorial is pictured on the real game (its hand follows the scene's groups): scripts/pictures.

    ui->UIState(UIManager::kMainMenu);
    auto* settings = ui->mainMenu->GetComponentInChildren<game::UISettings>(true);
    ASSERT_NE(settings, nullptr);
    settings->Open();
    shot = Picture("settings");
    ExpectColour(LeftInside(shot, settings->music->targetGraphic->gameObject(), 16), palette::kTeal,
                 "music switch, on");
    settings->Close();

    ui->UIState(UIManager::kPaused);
    shot = Picture("pause");
    ExpectColour(LeftInside(shot, ui->paused->GetComponent<game::UIPaused>()->resume->gameObject()),
                 palette::kTeal, "Resume button");

    ui->UIState(UIManager::kLeaveConfirm);
    shot = Picture("leave-confirm");
    ExpectColour(LeftInside(shot, ui->leaveConfirm->GetComponent<game::UILeaveConfirm>()->exit->gameObject()),
                 palette::kTerracotta, "Exit button");

    ui->UIState(UIManager::kGameplay);
    ui->uiGameplay->undoCount = 2;
    json->train = 3;
    ui->SaveStar();
    auto* result = ui->resultComponent();
    Step(4);
    shot = Picture("result-popping");
    ExpectColour(At(shot, *result->starRes[1]), palette::kStarEmpty, "the second star has not popped in yet");
    RunSeconds(1.5);
    shot = Picture("result");
    ExpectColour(At(shot, *result->starRes[0]), palette::kStar, "first star");
    ExpectColour(At(shot, *result->starRes[1]), palette::kStar, "second star");
    ExpectColour(At(shot, *result->starRes[2]), palette::kStarEmpty, "an empty third star");
}

}  // namespace
