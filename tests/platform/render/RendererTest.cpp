// The renderer drawing real scenes offscreen, checked at known pixels.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiDrawList.h"

namespace {

using platform::Color;
using platform::Material;
using platform::MeshKind;
using platform::UiDrawCommand;
using platform::UiShape;
using platform::Vec2;
using platform::Vec3;

// Compares red, green and blue only; alpha is ignored, so a picture pixel matches whatever alpha
// it was read back with. The default tolerance of 0.03 is about 7 steps of an 8-bit channel.
bool Near(Color a, Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}
// A plain average, not weighted for the eye: pure blue counts 1/3 and white counts 1.
float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

::testing::AssertionResult Reddish(Color c) {
    // The floor of 0.5 rejects dark pixels and the ratios reject greys and white, so lighting may
    // shade the surface without failing the check. White (1, 1, 1) fails because 1 is not more
    // than 2.
    if (c.r > 0.5f && c.r > 2 * c.g && c.r > 2 * c.b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not red: " << c.r << " " << c.g << " " << c.b;
}
::testing::AssertionResult Bluish(Color c) {
    if (c.b > 0.5f && c.b > 2 * c.g && c.b > 2 * c.r) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not blue: " << c.r << " " << c.g << " " << c.b;
}

class RendererTest : public testing_support::OffscreenFixture {
protected:
    // Makes a new object per call and returns its renderer, so a test can still change the
    // material, layer or components after placing it. The size goes on the renderer; the object's
    // transform gets only the position.
    platform::MeshRenderer& Solid(MeshKind kind, Vec3 position, Vec3 size, Material material) {
        auto& o = scene().CreateObject("solid");
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<platform::MeshRenderer>(kind, std::move(material));
        r.size = size;
        return r;
    }
    // A reference to the scene's own list. Commands put here stay for later frames until the test
    // replaces or clears them.
    std::vector<UiDrawCommand>& Interface() { return platform::UiDrawList::Of(scene()).commands; }
    // Corners are in screen pixels with y counted up from the bottom, while Image::At counts rows
    // down from the top. A rectangle from y 0 to 100 therefore shows in picture rows 100 to 199.
    static UiDrawCommand Rect(Vec2 min, Vec2 max, Color color) {
        UiDrawCommand c;
        c.min = min, c.max = max, c.color = color;
        return c;
    }
};

TEST_F(RendererTest, EveryRendererDrawsWithItsOwnMaterial) {
    TopCamera();
    auto& left = Solid(MeshKind::Box, {-2, 0, 0}, {2, 1, 2}, Material::Standard({0.9f, 0.1f, 0.1f, 1}));
    // Starts from a copy of the left box's material, so both are red until one of them is changed.
    auto& right = Solid(MeshKind::Box, {2, 0, 0}, {2, 1, 2}, left.material);
    platform::Image first = Draw();
    EXPECT_TRUE(Reddish(first.At(PixelX(-2), PixelY(0))));
    EXPECT_TRUE(Reddish(first.At(PixelX(2), PixelY(0))));

    // Only the left renderer's copy changes. The next picture must show that at pixel 60 and leave
    // the right box at pixel 140 red.
    left.material.SetColor("_Color", {0.1f, 0.1f, 0.9f, 1});
    platform::Image second = Draw();
    EXPECT_TRUE(Bluish(second.At(PixelX(-2), PixelY(0))));
    EXPECT_TRUE(Reddish(second.At(PixelX(2), PixelY(0))));
    (void)right;
}

TEST_F(RendererTest, EmissionGlowsWhereThereIsNoLight) {
    TopCamera();
    // The boxes of the test above show up with no Light in the scene, so darkness has to be asked
    // for: a Light with zero intensity and black ambient colours leaves emission as the only
    // source.
    auto& dark = scene().CreateObject("light").AddComponent<platform::Light>();
    dark.intensity = 0;
    dark.ambientSky = dark.ambientGround = {0, 0, 0, 1};
    Solid(MeshKind::Sphere, {-2, 0, 0}, {2, 2, 2}, Material::Standard({1, 1, 1, 1}));
    Solid(MeshKind::Sphere, {2, 0, 0}, {2, 2, 2}, Material::Standard({1, 1, 1, 1}, {0.1f, 0.9f, 0.2f, 1}));
    platform::Image picture = Draw();
    EXPECT_LT(Brightness(picture.At(PixelX(-2), PixelY(0))), 0.02f);
    Color glow = picture.At(PixelX(2), PixelY(0));
    EXPECT_GT(glow.g, 0.8f);
    EXPECT_LT(glow.r, 0.3f);
}

TEST_F(RendererTest, CamerasDrawInDepthOrderAndOneThatDoesNotClearKeepsTheEarlierPicture) {
    // The camera that must draw last is created first, so drawing in creation order would leave
    // blue in the corner and fail.
    auto& late = TopCamera({1, 0, 0, 1}, 5);
    auto& early = TopCamera({0, 0, 1, 1}, 1);
    auto& box = Solid(MeshKind::Box, {0, 0, 0}, {1, 1, 1}, Material::Standard({1, 1, 1, 1}));
    box.gameObject().layer = 3;
    // Clears bit 3 only: this camera sees every layer but the box's, so a box in the picture can
    // only come from the later camera.
    early.cullingMask = ~(1u << 3);
    EXPECT_TRUE(Near(Draw().At(2, 2), {1, 0, 0, 1}));  // depth 5 drew last, over depth 1

    late.clearColor = false;
    platform::Image kept = Draw();
    EXPECT_TRUE(Near(kept.At(2, 2), {0, 0, 1, 1}));
    // The blue background alone has a brightness of 1/3, so passing 0.5 takes the white box.
    EXPECT_GT(Brightness(kept.At(PixelX(0), PixelY(0))), 0.5f);  // layer 3 drawn by the later camera

    late.cullingMask = ~(1u << 3);
    EXPECT_TRUE(Near(Draw().At(PixelX(0), PixelY(0)), {0, 0, 1, 1}));
}

TEST_F(RendererTest, BlobShadowDarkensTheFloorUnderItsObjectOnly) {
    TopCamera();
    Solid(MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, Material::Standard({0.9f, 0.9f, 0.9f, 1}));
    auto& shadow = scene().CreateObject("figure").AddComponent<platform::BlobShadow>();
    shadow.transform().SetPosition({2, 1, 0});
    shadow.radius = 1;
    platform::Image picture = Draw();
    // The reference is taken four units from the shadow's centre, on the same floor, so the checks
    // don't depend on how brightly the floor is lit.
    const float floor = Brightness(picture.At(PixelX(-2), PixelY(0)));
    EXPECT_LT(Brightness(picture.At(PixelX(2), PixelY(0))), floor - 0.1f);
    // 1.2 units is 24 pixels from the centre, just outside the radius of 1 (20 pixels), so the
    // floor must be back to its full brightness.
    EXPECT_NEAR(Brightness(picture.At(PixelX(2), PixelY(1.2f))), floor, 0.01f);
}

TEST_F(RendererTest, SeeThroughMaterialsBlendOverWhatIsBehind) {
    TopCamera({0, 0, 0, 1});
    // Blue emission keeps the floor blue whatever the light does.
    Solid(MeshKind::Plane, {0, 0, 0}, {10, 1, 10}, Material::Standard({0, 0, 1, 1}, {0, 0, 1, 1}));
    Solid(MeshKind::Box, {0, 1, 0}, {2, 1, 2}, Material::Standard({1, 0, 0, 0.5f}, {1, 0, 0, 1}))
        .material.unlit = true;
    Color c = Draw().At(PixelX(0), PixelY(0));
    // Each bound catches one missing layer: an opaque box would leave no blue, and an undrawn one
    // no red.
    EXPECT_GT(c.r, 0.3f);
    EXPECT_GT(c.b, 0.3f);
}

TEST_F(RendererTest, InterfaceDrawsInListOrderOverTheWorldAndClips) {
    TopCamera();
    Solid(MeshKind::Box, {0, 0, 0}, {4, 1, 4}, Material::Standard({1, 1, 1, 1}));
    auto& list = Interface();
    list.push_back(Rect({0, 0}, {200, 200}, {1, 0, 0, 1}));
    UiDrawCommand clipped = Rect({0, 0}, {100, 200}, {0, 1, 0, 1});
    // The clip keeps y from 100 to 200, the upper half of the screen, so the green survives only
    // in the top left quarter.
    clipped.clip = true;
    clipped.clipMin = {0, 100};
    clipped.clipMax = {200, 200};
    list.push_back(clipped);
    UiDrawCommand text = Rect({100, 0}, {200, 100}, {1, 1, 1, 1});
    text.shape = UiShape::Text;
    text.text = "Hi";
    text.fontSize = 40;
    list.push_back(text);

    platform::Image picture = Draw();
    EXPECT_TRUE(Near(picture.At(50, 50), {0, 1, 0, 1}));   // left, top half: inside the clip
    EXPECT_TRUE(Near(picture.At(50, 150), {1, 0, 0, 1}));  // left, bottom half: clipped away
    EXPECT_TRUE(Near(picture.At(150, 50), {1, 0, 0, 1}));  // the world is under the interface
    int inked = 0, strays = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Red and green must both be high, which the red and the green rectangles each fail,
            // so only white is counted. The text's rectangle is the picture's bottom right
            // quarter; white elsewhere is a stray.
            bool white = picture.At(x, y).g > 0.8f && picture.At(x, y).r > 0.8f;
            (x >= 100 && y >= 100 ? inked : strays) += white;
        }
    EXPECT_GT(inked, 100);
    EXPECT_EQ(strays, 0);
}

TEST_F(RendererTest, TexturesAreStretchedWithTheirFirstRowOnTop) {
    TopCamera();
    const unsigned char rows[] = {255, 0, 0, 255, 0, 0, 255, 255};  // red above blue
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows);
    // With only level 0 uploaded, GL's default mipmapped minifying filter would leave the texture
    // incomplete. Nearest filtering also keeps the two rows from mixing where they are checked.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    UiDrawCommand c = Rect({0, 0}, {200, 200}, {1, 1, 1, 1});
    c.shape = UiShape::Texture;
    c.texture = texture;
    Interface().push_back(c);
    platform::Image picture = Draw();
    EXPECT_TRUE(Near(picture.At(100, 20), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(picture.At(100, 180), {0, 0, 1, 1}));
    // The list still names this texture, so it is deleted only after the last Draw.
    glDeleteTextures(1, &texture);
}

// A full game scene's worth: 300 objects of several meshes and sizes, shadows under a third of them,
// and 50 interface elements, must stay well under 50 draw calls.
TEST_F(RendererTest, ThreeHundredObjectsAndFiftyElementsTakeFewDrawCalls) {
    TopCamera();
    const MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::RoundedBox,
                              MeshKind::Cylinder};
    // A grid of 20 columns and 15 rows with centres inside the 10-unit view: i = 47 is column 7,
    // row 2, at x = -1.5, z = -2.8. Mesh, size and colour all vary with i, so the call limit can't
    // be met by grouping equal materials alone.
    for (int i = 0; i < 300; ++i) {
        Vec3 size = (i % 2) ? Vec3{0.5f, 1, 0.5f} : Vec3{0.4f, 0.8f, 0.4f};
        auto& r = Solid(kinds[i % 5],
                        {static_cast<float>(i % 20) * 0.5f - 5, 0, static_cast<float>(i / 20) * 0.6f - 4},
                        size, Material::Standard(Color::Bytes(i % 256, 100, 200)));
        if (i % 3 == 0) r.gameObject().AddComponent<platform::BlobShadow>();
    }
    auto& list = Interface();
    // Neighbours overlap (30 pixels wide, 4 apart) and each has a different shape from the one
    // before. One call per change of shape would take 50 calls for the interface alone and break
    // the limit.
    for (int i = 0; i < 50; ++i) {
        UiDrawCommand c =
            Rect({static_cast<float>(i * 4), 10}, {static_cast<float>(i * 4 + 30), 40}, {1, 1, 1, 0.8f});
        c.shape = i % 4 == 0   ? UiShape::Text
                  : i % 4 == 1 ? UiShape::Icon
                  : i % 4 == 2 ? UiShape::Star
                               : UiShape::RoundedRect;
        c.icon = platform::UiIcon::Lock;
        c.text = "12";
        c.fontSize = 20;
        list.push_back(c);
    }
    Draw();
    // Every third i from 0 to 297 has a shadow, which makes 100. Interface elements are not part
    // of this count.
    EXPECT_EQ(renderer().lastInstances(), 300 + 100);
    // Guards the upper limit, which a renderer that drew nothing would also meet.
    EXPECT_GT(renderer().lastDrawCalls(), 0);
    EXPECT_LT(renderer().lastDrawCalls(), 50);
}

// Behind an opaque rectangle filling the screen (the loading screen) the 3D scene is drawn only every
// eighth frame, and the picture is the rectangle's either way; anything that lets the scene show
// (see-through, a pixel short, rotated) keeps it drawn every frame.
TEST_F(RendererTest, TheSceneBehindAFullOpaqueCoverIsDrawnOnlyNowAndThen) {
    TopCamera();
    Solid(MeshKind::Box, {0, 0, 0}, {2, 1, 2}, Material::Standard({0.9f, 0.1f, 0.1f, 1}));
    const Color sand{0.9f, 0.8f, 0.6f, 1};
    const float w = static_cast<float>(kWidth), h = static_cast<float>(kHeight);
    struct Case {
        const char* name;
        UiDrawCommand cover;
        int framesWithTheScene;  // of 16
    };
    // It has the screen's full size, but turning it uncovers the corners.
    UiDrawCommand rotated = Rect({0, 0}, {w, h}, sand);
    rotated.rotationDegrees = 10;
    const Case cases[] = {
        {"opaque, filling the screen", Rect({-1, -1}, {w + 1, h + 1}, sand), 2},
        {"see-through", Rect({0, 0}, {w, h}, {0.9f, 0.8f, 0.6f, 0.9f}), 16},
        {"a pixel short", Rect({0, 0}, {w - 1, h}, sand), 16},
        {"rotated", rotated, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set once per case; the cover stays in the list for all the frames drawn below.
        Interface() = {c.cover};
        Draw();  // settles the renderer's count of covered frames
        int withScene = 0;
        // 16 frames are two whole rounds of eight, so the scene is due exactly twice wherever in a
        // round the loop starts.
        for (int frame = 0; frame < 16; ++frame) {
            platform::Image picture = Draw();
            // One draw call for the cover; more when the scene was drawn under it.
            if (renderer().lastDrawCalls() > 1) ++withScene;
            // The expected count of 2 picks out the opaque case. Its picture is checked on every
            // frame, with and without the scene, at the centre where the red box would show
            // through.
            if (c.framesWithTheScene == 2) {
                EXPECT_TRUE(Near(picture.At(PixelX(0), PixelY(0)), sand));
            }
        }
        EXPECT_EQ(withScene, c.framesWithTheScene);
        // A frame without a cover separates the cases, so one case's covered frames don't run on
        // into the next.
        Interface().clear();
        Draw();
    }
}

}  // namespace
