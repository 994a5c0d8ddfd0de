// The real binary, headless, drawing the built-in test scene into a PNG; pixels checked where the
// scene puts things (no stored reference picture).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/TestScene.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/scene/Scene.h"
#include "platform/window/OffscreenContext.h"

namespace {

namespace fs = std::filesystem;
using platform::Color;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Only a probe: the context is dropped at once, and the binary makes its own in a separate
        // process.
        if (!platform::OffscreenContext::Create(&why))
            GTEST_SKIP() << "no offscreen GL context can be made here: " << why;
        // The process id keeps test processes running side by side out of each other's folders.
        folder_ = fs::temp_directory_path() / ("boarding-shot-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // TearDown also runs after a skip, when folder_ is still empty. The error_code overload
        // reports a failed removal there instead of throwing.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // Runs the binary through the shell and waits for it. Paths are in single quotes, so they may
    // hold spaces but not a quote of their own. Both output streams go to a log in the test's
    // folder. Returns the exit code, or -1 if the process did not end by exiting.
    int Run(const std::string& arguments) {
        std::string command = std::string("'") + BOARDING_BINARY + "' --headless --test-scene --data-dir '" +
                              folder_.string() + "' " + arguments + " > '" + (folder_ / "log").string() +
                              "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder_;
};

// Where the red box's top face shows on the 1080 x 1920 picture, from the same scene built here.
platform::Vec3 RedBoxOnScreen() {
    platform::Scene scene;
    // Has to match the size of the picture under test, since screen points are in pixels of this
    // size.
    scene.input().SetScreenSize(1080, 1920);
    content::BuildTestScene(scene);
    platform::Object* box = scene.Find("RedBox");
    platform::Camera* camera = platform::Camera::main(scene);
    if (!box || !camera) return {};
    return camera->WorldToScreenPoint(box->transform().position() + platform::Vec3{0, 0.5f, 0});
}

TEST_F(ScreenshotTest, SizeSetsThePicturesSizeSoAnyAspectCanBePictured) {
    const fs::path file = folder_ / "narrow.png";
    // Asserted, not expected, so that a failed run ends the test before it tries to load a
    // picture.
    ASSERT_EQ(Run("--size 432x960 --screenshot '" + file.string() + "'"), 0);
    platform::Image picture = platform::Image::LoadPng(file.string());
    EXPECT_EQ(picture.width, 432);
    EXPECT_EQ(picture.height, 960);
}

TEST_F(ScreenshotTest, HeadlessPictureShowsTheTestScene) {
    const fs::path file = folder_ / "shot.png";
    // No --size here, so this also checks the default of 1080 x 1920.
    ASSERT_EQ(Run("--screenshot '" + file.string() + "'"), 0);
    platform::Image picture = platform::Image::LoadPng(file.string());
    ASSERT_EQ(picture.width, 1080);
    ASSERT_EQ(picture.height, 1920);

    Color corner = picture.At(5, 5);
    EXPECT_NEAR(corner.r, content::kTestBackground.r, 0.02f);
    EXPECT_NEAR(corner.g, content::kTestBackground.g, 0.02f);
    EXPECT_NEAR(corner.b, content::kTestBackground.b, 0.02f);

    platform::Vec3 box = RedBoxOnScreen();
    // Screen y counts up and picture rows count down: a screen y of 1200 is row 720.
    Color top = picture.At(static_cast<int>(box.x), 1920 - static_cast<int>(box.y));
    EXPECT_GT(top.r, 0.6f);
    EXPECT_LT(top.g, 0.35f);
    EXPECT_LT(top.b, 0.35f);

    // The title is white letters with a dark outline: both must be there, and not everywhere.
    const float* area = content::kTestTitleArea;
    int white = 0, outline = 0, all = 0;
    // The area holds fractions of the screen as left, bottom, right, top, with y upwards. The top
    // edge therefore gives the first row: 0.75 would start at row 480. The inner loop also counts
    // the area's pixels in all, which the shares below are measured against.
    for (int y = static_cast<int>((1 - area[3]) * 1920); y < static_cast<int>((1 - area[1]) * 1920); ++y)
        for (int x = static_cast<int>(area[0] * 1080); x < static_cast<int>(area[2] * 1080); ++x, ++all) {
            Color c = picture.At(x, y);
            white += c.r > 0.95f && c.g > 0.95f && c.b > 0.95f;
            outline += c.r < 0.25f && c.b > 0.35f && c.b < 0.6f;
        }
    // White must cover between 5% and 50% of the area and the outline more than 2%, so neither a
    // blank area nor a solid block passes.
    EXPECT_GT(white, all / 20);
    EXPECT_LT(white, all / 2);
    EXPECT_GT(outline, all / 50);
}

TEST_F(ScreenshotTest, PictureAtALaterTimeAndARunThatGoesOn) {
    const fs::path file = folder_ / "later.png";
    // The picture is due at half a second and the run lasts a whole one, so it must still exit
    // with 0 after writing the file.
    ASSERT_EQ(Run("--screenshot '" + file.string() + "' --at 0.5 --seconds 1"), 0);
    EXPECT_EQ(platform::Image::LoadPng(file.string()).width, 1080);
}

TEST_F(ScreenshotTest, AnUnwritablePictureFailsTheRun) {
    // The "missing" folder is never created, so the file cannot be opened for writing, and the
    // exit code has to say so.
    EXPECT_NE(Run("--screenshot '" + (folder_ / "missing" / "shot.png").string() + "'"), 0);
}

}  // namespace
