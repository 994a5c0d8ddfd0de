// The bump forecast as a player sees it while holding a group with the real pointer: a badge over each
// person its walk would brush and the count beside the previews, gone when the group is let go. With
// BOARDING_SCREEN_PICTURES set to a folder, the moment is kept there as bump-forecast.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/screens/BumpCount.h"
#include "content/world/BumpMarks.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/OffscreenContext.h"
#include "stages/Json.h"
#include "support/GameFixture.h"

namespace content_testing {
namespace {

using game::Drags;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

class BumpForecastLook : public testing_support::GameFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
        if (const char* folder = std::getenv("BOARDING_SCREEN_PICTURES")) {
            std::string why;
            context_ = platform::OffscreenContext::Create(&why);
            if (context_) {
                renderer_ =
                    &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
                renderer_->enabled = false;
                folder_ = folder;
            }
        }
        StartStage(1);  // train 1: a column of two (variant 3) and a row of two (variant 2)
    }
    void TearDown() override {
        scene_.reset();
        context_.reset();
    }
    Drags& GroupOf(int variant) {
        for (int k = 0; k < game::Json::Instance->limitPlace; ++k)
            if (game::Json::Instance->piece[static_cast<size_t>(k)] == variant)
                return *stages().pieceList[static_cast<size_t>(k)]->GetComponent<Drags>();
        ADD_FAILURE() << "no group of variant " << variant;
        return *stages().pieceList[0]->GetComponent<Drags>();
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Presses the group where a player would and carries the pointer until its first ghost is over
    /// `seats[0]`: the ghosts hover 2.5 above the people over the yellow line and move on the screen as
    /// far as the finger does. The pointer stays down.
    void HoldOver(Drags& group, const std::vector<int>& seats) {
        Vec3 middle{};
        for (Object* p : group.child) middle += p->transform().position();
        middle = middle * (1.0f / static_cast<float>(group.child.size()));
        Vec3 home = group.transform().TransformPoint(group.child[0]->transform().localPosition());
        float line = gm().standingPoint->transform().position().z;
        Vec2 hover = Screen({home.x, home.y + 2.5f, line + group.child[0]->transform().localPosition().z});
        Vec3 seat = gm().gridDrops[static_cast<size_t>(seats[0] - 1)]->transform().position();
        Vec2 from = Screen({middle.x, 0.9f, middle.z}), to = from + (Screen({seat.x, 0.25f, seat.z}) - hover);
        input().InjectMouseMove(from);
        input().InjectMouseButton(0, true);
        Step();
        for (int i = 1; i <= 20; ++i) {
            input().InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 20));
            Step();
        }
        Step(2);
    }
    bool Over(Drags& group, const std::vector<int>& seats) {
        auto& under = record().whereToDropTemp;
        for (int n : seats)
            if (std::find(under.begin(), under.end(), gm().gridDrops[static_cast<size_t>(n - 1)]) ==
                under.end())
                return false;
        return under.size() == seats.size();
    }
    std::vector<Object*> MarksShown() {
        std::vector<Object*> shown;
        for (Object* m : scene().FindObjectOfType<content::BumpMarks>()->marks)
            if (m->activeInHierarchy()) shown.push_back(m);
        return shown;
    }
    content::screens::BumpCountLabel& Label() {
        return *scene().FindObjectOfType<content::screens::BumpCountLabel>();
    }
    void KeepPicture(const std::string& name) {
        if (!renderer_) return;
        renderer_->enabled = true;
        Step();
        renderer_->enabled = false;
        std::filesystem::create_directories(folder_);
        renderer_->ReadPixels().SavePng((std::filesystem::path(folder_) / (name + ".png")).string());
    }

private:
    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
    std::string folder_;
};

TEST_F(BumpForecastLook, AHeldGroupShowsWhomItsWalkWouldBrushAndHowMany) {
    Drags& column = GroupOf(3);
    Drags& row = GroupOf(2);
    // Nobody on the way: the count says so, and no badge shows.
    HoldOver(column, {20, 30});
    ASSERT_TRUE(Over(column, {20, 30}));
    EXPECT_TRUE(Label().panel->activeInHierarchy());
    EXPECT_EQ(Label().text->text, "No bumps");
    EXPECT_TRUE(MarksShown().empty());
    input().InjectMouseButton(0, false);
    Step();
    ASSERT_TRUE(column.isPlaced);
    EXPECT_FALSE(Label().panel->activeInHierarchy()) << "the count goes with the drag";
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));

    // Behind the seated column, through its door: a badge over each person named, the count beside.
    HoldOver(row, {9, 10});
    ASSERT_TRUE(Over(row, {9, 10}));
    const game::BumpForecast::Forecast& said = game::BumpForecast::Instance->current();
    ASSERT_EQ(said.piece, &row);
    ASSERT_GE(said.count(), 1);
    EXPECT_EQ(Label().text->text, std::to_string(said.count()) + (said.count() == 1 ? " bump" : " bumps"));
    const std::vector<Object*> marks = MarksShown();
    ASSERT_EQ(marks.size(), static_cast<size_t>(said.count()));
    for (size_t i = 0; i < marks.size(); ++i) {
        Vec3 over = marks[i]->transform().position(), person = said.people[i]->transform().position();
        EXPECT_NEAR(over.x, person.x, 1e-3f);
        EXPECT_NEAR(over.z, person.z, 1e-3f);
        EXPECT_GT(over.y, person.y + 1.5f) << "above the head";
    }
    // Beside the previews, on the screen: left of them, as they stand on the last seats of the row.
    platform::UiRect shown = platform::RectTransform::Of(*Label().panel).screenRect();
    EXPECT_LT(shown.max.x, Screen(row.ghost[0]->transform().position()).x);
    EXPECT_GE(shown.min.x, 0.0f);
    KeepPicture("bump-forecast");
    input().InjectMouseButton(0, false);
    Step();
    EXPECT_TRUE(MarksShown().empty());
    EXPECT_FALSE(Label().panel->activeInHierarchy());
}

}  // namespace
}  // namespace content_testing
