// Anchors, pivot, anchored position and size turn into the same screen rectangle, scaled, on any
// screen; scaling on a parent carries its children; the canvas scale weighs width and height.
#include <gtest/gtest.h>

#include "platform/ui/Text.h"
#include "platform/ui/UiSceneFixture.h"

namespace {

using platform::Canvas;
using platform::Object;
using platform::RectTransform;
using platform::UiRect;
using platform::Vec2;

struct LayoutCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the element itself; position and
    // sizeDelta are in reference units.
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect onReference;  // screen pixels on the 1080 x 1920 reference screen
};

// The size is the anchor span plus sizeDelta. Stretched with margins: 1080 - 100 by 1920 - 200
// gives 980 x 1720 about the middle, so x runs from 50 to 1030 and y from 100 to 1820. With the
// pivot at the right foot, the point (540, 960) is the bottom right corner, and the rectangle
// reaches 200 left and 100 up from it.
const LayoutCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {{440, 910}, {640, 1010}}},
    {"bottom left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {110, 70}}},
    {"top right corner", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 100}, {{950, 1780}, {1050, 1880}}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {{50, 100}, {1030, 1820}}},
    {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 150}, {{0, 30}, {1080, 180}}},
    {"pivot at its right foot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 0},
     {0, 0},
     {200, 100},
     {{340, 960}, {540, 1060}}},
};

class RectTransformLayout : public ui_testing::UiSceneFixture {};

// Compares edge by edge within a hundredth of a pixel; the label tells which of several rectangles
// in a test was wrong.
void ExpectRect(const UiRect& got, const UiRect& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f);
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f);
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f);
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f);
}

TEST_F(RectTransformLayout, AnchorsPivotAndPositionGiveTheScreenRectOnTwoScreens) {
    for (float scale : {1.0f, 0.5f}) {
        for (const LayoutCase& c : kCases) {
            SCOPED_TRACE(c.name);
            ResetScene();
            input().SetScreenSize(static_cast<int>(1080 * scale), static_cast<int>(1920 * scale));
            // Each case runs in a new scene with a canvas of its own, made after the screen size
            // is set. The fixture's pointer has to be moved to it by hand.
            canvas = &MakeCanvas("Canvas");
            Object& o = Element("e", {}, {});
            RectTransform& rt = Rect(o);
            rt.anchorMin = c.anchorMin;
            rt.anchorMax = c.anchorMax;
            rt.pivot = c.pivot;
            rt.anchoredPosition = c.position;
            rt.sizeDelta = c.sizeDelta;
            // On the half screen the centred case, (440, 910) to (640, 1010), becomes (220, 455)
            // to (320, 505).
            UiRect want{c.onReference.min * scale, c.onReference.max * scale};
            // Asked before any frame has run since the fields were set, so the rectangle must come
            // from the current values and not from the last layout or drawing.
            ExpectRect(rt.screenRect(), want, "asked");
            Step();
            ASSERT_EQ(Commands().size(), 1u);
            ExpectRect({Commands()[0].min, Commands()[0].max}, want, "drawn");
        }
    }
}

TEST_F(RectTransformLayout, ParentScaleCarriesItsChildrenAboutThePivot) {
    Object& parent = Element("parent", {100, 0}, {400, 400});
    // The parent's pivot is at (640, 960). Half of 400 is 200, so it covers 540 to 740 and 860 to
    // 1060 on the screen.
    parent.transform().SetLocalScale({0.5f, 0.5f, 1});
    Object& child = Element("child", {}, {100, 100}, &parent);
    RectTransform& c = Rect(child);
    // Pins the child's top right corner to the parent's. Its 100 units shrink to 50 pixels with
    // the parent, which puts its left edge at 740 - 50 = 690.
    c.anchorMin = c.anchorMax = c.pivot = {1, 1};

    ExpectRect(Rect(parent).screenRect(), {{540, 860}, {740, 1060}}, "parent");
    ExpectRect(c.screenRect(), {{690, 1010}, {740, 1060}}, "child");
}

TEST_F(RectTransformLayout, PivotCanBePlacedOnAScreenPoint) {
    // The joystick puts its knob under the finger this way; the anchored position comes out in the
    // parent's units, here twice the pixels because the screen is half the reference.
    input().SetScreenSize(540, 960);
    Object& base = Element("base", {-200, -300}, {300, 300});
    Object& knob = Element("knob", {}, {100, 100}, &base);
    Rect(knob).SetPivotScreenPosition({300, 400});
    EXPECT_NEAR(Rect(knob).pivotScreenPosition().x, 300, 0.01f);
    EXPECT_NEAR(Rect(knob).pivotScreenPosition().y, 400, 0.01f);
    // base pivot on screen: (270 - 100, 480 - 150) = (170, 330); knob 130 x 70 pixels off = 260 x 140 units.
    EXPECT_NEAR(Rect(knob).anchoredPosition.x, 260, 0.01f);
    EXPECT_NEAR(Rect(knob).anchoredPosition.y, 140, 0.01f);

    Vec2 local;
    // The local point is measured from the base's pivot, in its own units: 15 pixels right and 5
    // down are (30, -10).
    ASSERT_TRUE(Rect(base).ScreenPointToLocalPoint({170 + 15, 330 - 5}, local));
    EXPECT_NEAR(local.x, 30, 0.01f);
    EXPECT_NEAR(local.y, -10, 0.01f);
}

TEST_F(RectTransformLayout, CanvasScaleWeighsWidthAndHeightEqually) {
    struct Screen {
        Vec2 pixels;
        float scale;
    };
    // The scale is the geometric mean of the two ratios to 1080 x 1920. Twice the width at full
    // height gives the root of 2, 1.41421; full width at half the height gives the root of 0.5,
    // 0.70711.
    const Screen screens[] = {
        {{1080, 1920}, 1}, {{540, 960}, 0.5f}, {{2160, 1920}, 1.41421f}, {{1080, 960}, 0.70711f}};
    for (const Screen& s : screens) {
        // The same canvas is kept and no frame is run in between, so its scale has to follow the
        // screen size at once.
        input().SetScreenSize(static_cast<int>(s.pixels.x), static_cast<int>(s.pixels.y));
        Canvas& c = *canvas->GetComponent<Canvas>();
        EXPECT_NEAR(c.scaleFactor(), s.scale, 1e-4f) << s.pixels.x << " x " << s.pixels.y;
        // Size times scale is the screen again: 2160 pixels at 1.41421 are about 1527 units. The
        // tolerance is wider here because the scales in the table are rounded.
        EXPECT_NEAR(c.size().x, s.pixels.x / s.scale, 0.05f);
        EXPECT_NEAR(c.size().y, s.pixels.y / s.scale, 0.05f);
    }
}

TEST_F(RectTransformLayout, SizesInsideTheDrawingScaleWithTheCanvas) {
    input().SetScreenSize(540, 960);
    // Made without Element, so there is no image and the text is the only command drawn.
    Object& label = scene().CreateObject("label", &canvas->transform());
    label.AddComponent<RectTransform>().sizeDelta = {400, 100};
    auto& text = label.AddComponent<platform::Text>();
    text.text = "Stage 3";
    text.fontSize = 60;
    text.outlineWidth = 4;
    Step();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].shape, platform::UiShape::Text);
    EXPECT_EQ(Commands()[0].text, "Stage 3");
    // The canvas scale is 0.5 here, so 60 becomes 30 and the outline of 4 becomes 2.
    EXPECT_FLOAT_EQ(Commands()[0].fontSize, 30);
    EXPECT_FLOAT_EQ(Commands()[0].outlineWidth, 2);
}

TEST_F(RectTransformLayout, SetSizeWithCurrentAnchorsKeepsStretchedAnchors) {
    Object& bar = Element("bar", {}, {});
    RectTransform& rt = Rect(bar);
    rt.anchorMin = {0.25f, 0.5f};
    rt.anchorMax = {0.75f, 0.5f};  // spans 540 reference units
    // The anchors already span half of 1080, so only the missing 700 - 540 = 160 goes into
    // sizeDelta. The anchors have to be set first, since the result depends on them.
    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700);
    EXPECT_FLOAT_EQ(rt.sizeDelta.x, 160);
    EXPECT_FLOAT_EQ(rt.rect().width(), 700);
}

}  // namespace
