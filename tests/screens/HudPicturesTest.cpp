// Moments of play drawn by the real renderer on the booted game: a dimmed undo and hint button with the
// line a tap on them shows, the paid hint's question, and the tutorial's hand come back after a refused
// drop. Each is checked at a few pixels; with BOARDING_SCREEN_PICTURES set to a folder the pictures are
// also kept there (scripts/pictures copies them into docs/screens).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "content/screens/UiKit.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/OffscreenContext.h"
#include "screens/TutorialHand.h"
#include "screens/UIGameplay.h"
#include "screens/UIHint.h"
#include "support/GameFixture.h"
#include "support/PictureKeeper.h"

namespace {

using platform::Color;
using platform::Object;
using platform::Vec2;
namespace palette = content::ui::palette;

class HudPictures : public testing_support::GameFixture {
protected:
    void SetUp() override {
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        input().SetScreenSize(1080, 1920);  // the reference phone, as the other pictures
        GameFixture::SetUp();
        renderer_ = &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
        ASSERT_TRUE(renderer_->ok());
        renderer_->enabled = false;  // only the frames kept are drawn
    }
    void TearDown() override {
        scene_.reset();  // GL objects go while the context is still there
        context_.reset();
    }

    platform::Image Picture(const std::string& name) {
        renderer_->enabled = true;
        Step();
        renderer_->enabled = false;
        return testing_support::KeepIfAsked(renderer_->ReadPixels(), name);
    }
    /// The pixel at `where` in an element's rectangle, as fractions of its size from its centre.
    static Color At(const platform::Image& picture, Object& o, Vec2 where = {}) {
        const platform::UiRect r = platform::RectTransform::Of(o).screenRect();
        Vec2 p = r.center() + Vec2{where.x * (r.max.x - r.min.x), where.y * (r.max.y - r.min.y)};
        return picture.At(static_cast<int>(p.x), picture.height - static_cast<int>(p.y));
    }
    static void ExpectColour(Color got, Color want, const char* what) {
        const float tolerance = 14 / 255.0f;
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }
    void Tap(Object& o) { TapAt(platform::RectTransform::Of(o).screenRect().center()); }
    game::UIGameplay& hud() { return *game::UIManager::Instance()->uiGameplay; }
    game::UIHint& hint() { return *game::UIHint::Instance; }
    /// The free hint, followed at once: its group walks to its seats.
    void FollowAFreeHint() {
        Tap(hint().button->gameObject());
        ASSERT_TRUE(hint().showing());
        record().whereToDropTemp.clear();
        for (int n : hint().shown().seats) record().whereToDropTemp.push_back(gm().gridDrops[n - 1]);
        game::Drags& group =
            *stages().pieceList[static_cast<size_t>(hint().shown().slot)]->GetComponent<game::Drags>();
        group.Up();
        ASSERT_TRUE(group.isPlaced);
        Step();
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
};

TEST_F(HudPictures, DimmedControlsAndTheirLine) {
    store.SetInt("Tutorial", 1);
    StartStage(12);
    FollowAFreeHint();
    Tap(hud().undo->gameObject());
    ASSERT_EQ(hud().note->text, "Wait for everyone to sit");
    const platform::Image walking = Picture("hud-wait-for-everyone");
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    Step();
    const platform::Image seated = Picture("hud-seated");
    // Full colour once everyone sits; paler (half see-through over the platform) while people walk.
    ExpectColour(At(seated, hud().undo->gameObject(), {-0.3f, 0}), palette::kApricot, "undo, able");
    const Color dimmed = At(walking, hud().undo->gameObject(), {-0.3f, 0});
    EXPECT_GT(std::abs(dimmed.b - palette::kApricot.b) + std::abs(dimmed.g - palette::kApricot.g), 0.08f)
        << "undo looks the same while it cannot act";
}

TEST_F(HudPictures, ThePaidHintsQuestion) {
    store.SetInt("Tutorial", 1);
    StartStage(12);
    FollowAFreeHint();
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    ASSERT_TRUE(RunUntil([this] { return gm().adsManager->IsRewardedVideoReady(); }, 5));
    Tap(hint().button->gameObject());
    ASSERT_TRUE(hint().asking());
    const platform::Image shot = Picture("hint-question");
    ExpectColour(At(shot, hint().watch->gameObject(), {0.1f, -0.38f}), palette::kTeal, "Watch");
    ExpectColour(At(shot, hint().decline->gameObject(), {0.1f, -0.38f}), palette::kTerracotta, "No thanks");
}

TEST_F(HudPictures, TheTutorialsHandAfterARefusedDrop) {
    StartStage(1);  // nothing stored: the tutorial shows
    auto* ui = game::UIManager::Instance();
    ASSERT_TRUE(ui->tutorial->activeSelf());
    auto* hand = ui->tutorial->GetComponentInChildren<game::TutorialHand>();
    RunSeconds(0.9);  // the hand mid-way
    Picture("tutorial-words");
    // Carried onto the seats: the previews pass them and the drop is refused.
    game::Drags* group = game::TutorialHand::WaitingGroup();
    ASSERT_NE(group, nullptr);
    const platform::Camera& camera = *platform::Camera::main(scene());
    const platform::Vec3 seat = camera.WorldToScreenPoint(
        gm().gridDrops[static_cast<size_t>(hand->seats[0] - 1)]->transform().position());
    const platform::Vec3 person = camera.WorldToScreenPoint(group->child[0]->transform().position());
    const Vec2 from = hand->from, to = from + Vec2{seat.x - person.x, seat.y - person.y};
    input().InjectMouseMove(from);
    input().InjectMouseButton(0, true);
    Step();
    for (int i = 1; i <= 20; ++i) {
        input().InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 20));
        Step();
    }
    input().InjectMouseButton(0, false);
    Step();
    ASSERT_FALSE(group->isPlaced);
    ASSERT_TRUE(ui->tutorial->activeSelf());
    RunSeconds(1.6);  // home again, and the hand part way through its move
    const platform::Image shot = Picture("tutorial-hand-again");
    Object* band = &ui->tutorial->transform().Find("Band")->gameObject();
    const float y = platform::RectTransform::Of(*band).screenRect().center().y;
    const Color words = shot.At(4, shot.height - static_cast<int>(y));  // the dark strip, left of the words
    EXPECT_LT(words.r + words.g + words.b, 1.8f) << "no band of words over the platform";
}

}  // namespace
