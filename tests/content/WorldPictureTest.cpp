// The world drawn by the real renderer, offscreen, with a stage's first train at the platform: every
// free seat must show as a light tile (no wall, post or prop of the train hides one from the gameplay
// camera) and every waiting person must be in the picture. Set BOARDING_WORLD_PICTURE to a file name
// to keep the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/WorldFixture.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/window/OffscreenContext.h"
#include "stages/Json.h"

namespace content_testing {
namespace {

using platform::Color;
using platform::Vec3;

constexpr int kWidth = 540, kHeight = 960;

class WorldPictureTest : public WorldFixture {
protected:
    void SetUp() override {
        std::string why;
        context_ = platform::OffscreenContext::Create(&why);
        if (!context_) GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        WorldFixture::SetUp();
        input().SetScreenSize(kWidth, kHeight);
        renderer_ = &scene().AddSystem<platform::Renderer>(scene(), platform::Renderer::Output::Offscreen);
        ASSERT_TRUE(renderer_->ok());
        renderer_->enabled = false;  // only the frame pictured is drawn: boot and play need no drawing
    }
    void TearDown() override {
        WorldFixture::TearDown();
        context_.reset();
    }
    platform::Image Picture() {
        renderer_->enabled = true;
        Step();
        renderer_->enabled = false;
        platform::Image image = renderer_->ReadPixels();
        if (const char* keep = std::getenv("BOARDING_WORLD_PICTURE")) image.SavePng(keep);
        return image;
    }
    Color PixelAt(const platform::Image& image, Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return image.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    }
    bool OnScreen(Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight && p.z > 0;
    }

    std::unique_ptr<platform::OffscreenContext> context_;
    platform::Renderer* renderer_ = nullptr;
};

TEST_F(WorldPictureTest, FreeSeatsShowAsLightTilesAndTheWaitingPeopleAreInView) {
    Boot();
    StartStage(0);
    world.cameraMainMenu->SetActive(false);  // as the screens do when play begins
    RunSeconds(1.5);
    platform::Image image = Picture();

    const game::Json& data = *game::Json::Instance;
    int freeSeats = 0;
    for (int i = 0; i < game::GameManager::kCells; ++i) {
        const auto& row = i < 10 ? data.isPlaced1 : i < 20 ? data.isPlaced2 : data.isPlaced3;
        if (row[static_cast<size_t>(i % 10)] == 0) continue;
        ++freeSeats;
        Vec3 top = gm().gridDrops[static_cast<size_t>(i)]->transform().position() + Vec3{0, 0.05f, 0};
        Color c = PixelAt(image, top);
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.7f)
            << gm().gridDrops[static_cast<size_t>(i)]->gameObject().name << " does not show as a light seat";
    }
    EXPECT_GT(freeSeats, 0);
    for (platform::Object* piece : stages().pieceList) {
        if (!piece) continue;
        for (platform::Object* person : PeopleOf(*piece))
            EXPECT_TRUE(OnScreen(person->transform().position() + Vec3{0, 0.7f, 0}))
                << person->name << " of " << piece->name << " waits out of view";
    }
}

}  // namespace
}  // namespace content_testing
