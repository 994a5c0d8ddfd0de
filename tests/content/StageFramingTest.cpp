// The opening view of a stage on portrait phones from 9:16 to 9:21: the real game booted at the phone's
// size, a stage started as its button does, and then every seat and every waiting person measured by
// the projected bounds of what draws them. Each must lie inside the screen and clear of every HUD
// control. With BOARDING_SCREEN_PICTURES set to a folder, the view is also drawn and kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/UiKit.h"
#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBounds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/OffscreenContext.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"
#include "support/ShippedStages.h"

namespace content_testing {
namespace {

using platform::Object;
using platform::UiRect;

bool Overlap(const UiRect& a, const UiRect& b) { return !UiRect::Intersect(a, b).empty(); }

std::string Describe(const UiRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", r.min.x, r.min.y, r.max.x, r.max.y);
    return text;
}

UiRect Bounds(const platform::Camera& camera, Object& o) {
    platform::ScreenBox box = platform::ProjectedBounds(camera, o);
    EXPECT_FALSE(box.empty) << o.name << " draws nothing";
    return {box.min, box.max};
}

struct Framing {
    int width, height, stage;
};

std::string NameOf(const testing::TestParamInfo<Framing>& info) {
    return "Stage" + std::to_string(info.param.stage) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

class StageFraming : public testing_support::GameFixture, public testing::WithParamInterface<Framing> {
protected:
    void SetUp() override {
        // The interface lays out for the screen it is built on, as on a phone.
        input().SetScreenSize(GetParam().width, GetParam().height);
        store.SetInt("Tutorial", 1);  // the opening view as every later visit sees it
        GameFixture::SetUp();
        if (const char* folder = std::getenv("BOARDING_SCREEN_PICTURES")) {
            std::string why;
            context_ = platform::OffscreenContext::Create(&why);
            if (context_) {
                renderer_ =
                    &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
                renderer_->enabled = false;  // only the frames kept are drawn
                folder_ = folder;
            }
        }
    }
    void TearDown() override {
        scene_.reset();  // GL objects go while the context is still there
        context_.reset();
    }

    /// What the HUD shows over play, by name: every button shown anywhere under it (found by walking
    /// it, so a control added to the HUD is measured without being listed here), the stick, and the two
    /// readouts, the stage's title and its stars.
    std::vector<std::pair<std::string, UiRect>> Controls() {
        game::UIGameplay& hud = *game::UIManager::Instance()->uiGameplay;
        auto rect = [](Object& o) { return platform::RectTransform::Of(o).screenRect(); };
        std::vector<std::pair<std::string, UiRect>> controls = {
            {"title", rect(hud.currLevel->transform().parent()->gameObject())},
            {"stars", rect(hud.starCount[0]->transform().parent()->gameObject())},
        };
        for (auto* button : hud.gameObject().GetComponentsInChildren<platform::Button>())
            if (button->gameObject().activeInHierarchy())
                controls.push_back({button->gameObject().name + " button", rect(button->gameObject())});
        for (auto* stick : scene().FindObjectsOfType<game::VirtualJoystick>())
            controls.push_back({"joystick", rect(stick->gameObject())});
        return controls;
    }

    void ExpectClear(const std::string& what, UiRect r) {
        const platform::Vec2 screen{static_cast<float>(GetParam().width),
                                    static_cast<float>(GetParam().height)};
        EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= screen.x && r.max.y <= screen.y)
            << what << " is cut off: " << Describe(r);
        for (auto& [name, control] : Controls())
            EXPECT_FALSE(Overlap(r, control))
                << what << " " << Describe(r) << " is under the " << name << " " << Describe(control);
    }

    void KeepPicture() {
        if (!renderer_) return;
        renderer_->enabled = true;
        Step();
        renderer_->enabled = false;
        const Framing f = GetParam();
        std::filesystem::create_directories(folder_);
        renderer_->ReadPixels().SavePng((std::filesystem::path(folder_) /
                                         ("stage" + std::to_string(f.stage) + "-" + std::to_string(f.width) +
                                          "x" + std::to_string(f.height) + ".png"))
                                            .string());
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
    std::string folder_;
};

// The controls keep off each other and out of the phone's status and gesture bars, on every size.
using HudLayout = StageFraming;

TEST_P(HudLayout, ControlsKeepApartAndInsideTheSafeArea) {
    StartStage(GetParam().stage);
    const float scale = platform::Canvas::ScaleFactor(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)});
    const float top = static_cast<float>(GetParam().height) - content::ui::kSafeTop * scale;
    const float bottom = content::ui::kSafeBottom * scale;
    auto controls = Controls();
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto& [name, r] = controls[i];
        EXPECT_TRUE(r.max.y <= top + 0.5f && r.min.y >= bottom - 0.5f) << name << " " << Describe(r);
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(Overlap(r, controls[j].second))
                << name << " " << Describe(r) << " and " << controls[j].first << " "
                << Describe(controls[j].second);
    }
}

TEST_P(StageFraming, EverySeatAndWaitingPersonIsInViewAndClearOfTheHud) {
    StartStage(GetParam().stage);
    const platform::Camera& camera = *platform::Camera::main(scene());
    for (size_t i = 0; i < gm().gridDrops.size(); ++i)
        ExpectClear("seat " + std::to_string(i + 1), Bounds(camera, gm().gridDrops[i]->gameObject()));
    const auto& pieces = game::UIManager::Instance()->uiGameplay->pieces;
    ASSERT_FALSE(pieces.empty());
    for (size_t p = 0; p < pieces.size(); ++p) {
        const game::Drags& group = *pieces[p]->GetComponent<game::Drags>();
        for (size_t k = 0; k < group.child.size(); ++k)
            ExpectClear("group " + std::to_string(p + 1) + " person " + std::to_string(k + 1),
                        Bounds(camera, *group.child[k]));
    }
    KeepPicture();
}

// Every stage at the two ends of the range (9:16 is the tightest: the least height for the HUD), the
// first stage and a full one at 9:20 between them, and the game's column in 900 x 600 and 1280 x 720
// desktop windows.
std::vector<Framing> Phones() {
    std::vector<Framing> cases = {{1080, 2400, 1}, {1080, 2400, 12}, {338, 600, 12}, {405, 720, 12}};
    for (int stage = 1; stage <= testing_support::ShippedStages(); ++stage)
        for (int height : {1920, 2520}) cases.push_back({1080, height, stage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, StageFraming, testing::ValuesIn(Phones()), NameOf);
INSTANTIATE_TEST_SUITE_P(PortraitPhones, HudLayout,
                         testing::Values(Framing{1080, 1920, 1}, Framing{1080, 2400, 1},
                                         Framing{1080, 2520, 1}, Framing{338, 600, 1}, Framing{405, 720, 1}),
                         NameOf);

}  // namespace
}  // namespace content_testing
