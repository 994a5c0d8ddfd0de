// The draw list follows the tree: canvases by sort order, siblings in order, parents before children;
// the pointer hits what is drawn on top; inactive and masked-away elements neither draw nor get hit.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiSceneFixture.h"

namespace {

using platform::Color;
using platform::Object;
using platform::UiImage;
using platform::Vec2;

class UiDrawOrder : public ui_testing::UiSceneFixture {
protected:
    // Each element gets its own red level, so the draw list can be read back as names.
    Object& Tagged(const char* name, float red, Object* parent = nullptr, Vec2 at = {}) {
        // Elements without a position of their own all lie on the same spot, so later ones cover
        // earlier ones completely.
        Object& o = Element(name, at, {300, 300}, parent);
        o.GetComponent<UiImage>()->color = {red, 0, 0, 1};
        // Each red must be used only once in a test, or one command would be read back under two
        // names.
        reds.push_back({red, name});
        return o;
    }
    std::vector<std::string> Drawn() {
        std::vector<std::string> out;
        // Exact comparison works as long as the image's colour reaches the draw list unchanged. A
        // command whose red is not in the table is left out.
        for (const auto& c : Commands())
            for (auto& [red, name] : reds)
                if (c.color.r == red) out.push_back(name);
        return out;
    }
    std::vector<std::pair<float, std::string>> reds;
};

TEST_F(UiDrawOrder, DrawListFollowsSiblingOrderAndCanvasSortOrder) {
    Object& a = Tagged("A", 0.1f);
    Tagged("A1", 0.2f, &a);
    Tagged("B", 0.3f);
    Object& c = Tagged("C", 0.4f);
    // Sort order 5 puts this canvas after the fixture's own, and the -1 below puts the other
    // before it, whatever order they were made in.
    Object& overlay = MakeCanvas("overlay", 5);
    Tagged("O", 0.5f, &overlay);
    Object& under = MakeCanvas("under", -1);  // made later, drawn first
    Tagged("U", 0.6f, &under);
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"U", "A", "A1", "B", "C", "O"}));

    // C moves ahead of A within its own canvas only. A1 still follows A directly, because a child
    // is drawn right after its parent and before the parent's next sibling.
    c.transform().SetAsFirstSibling();
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"U", "C", "A", "A1", "B", "O"}));
}

TEST_F(UiDrawOrder, PointerHitsTheElementDrawnOnTop) {
    Object& a = Element("A", {}, {300, 300});
    Object& b = Element("B", {100, 0}, {300, 300});  // overlaps A's right part
    int clicksA = 0, clicksB = 0;
    a.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicksA; });
    b.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicksB; });
    Step();
    // A covers x 390 to 690 and B 490 to 790, so x 560 lies in both.
    Vec2 overlap{560, 960};
    Tap(overlap);
    EXPECT_EQ(clicksB, 1);
    // Turns the drawing order round without moving anything, so the same point now belongs to A
    // and B's count stays where it was.
    b.transform().SetAsFirstSibling();
    Step();
    Tap(overlap);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(UiDrawOrder, InactiveElementsNeitherDrawNorTakeThePointer) {
    Object& back = Tagged("back", 0.1f);
    Object& front = Tagged("front", 0.2f);
    Tagged("front child", 0.3f, &front);
    int clicksBack = 0, clicksFront = 0;
    back.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicksBack; });
    front.AddComponent<platform::Button>().onClick.AddListener([&] { ++clicksFront; });
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "front", "front child"}));

    // The child goes with its parent, although it was never switched off itself.
    front.SetActive(false);
    Step();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"back"}));
    // The front had covered this point; with it gone the tap reaches the element behind.
    Tap(Centre(back));
    EXPECT_EQ(clicksBack, 1);
    EXPECT_EQ(clicksFront, 0);

    // Switching off the canvas takes the whole tree out. The tap then belongs to the world, as the
    // flag at the end shows.
    canvas->SetActive(false);
    Step();
    EXPECT_TRUE(Commands().empty());
    Tap(Centre(back));
    EXPECT_EQ(clicksBack, 1);
    EXPECT_FALSE(input().pointerOverInterface);
}

TEST_F(UiDrawOrder, MaskClipsDrawingAndHits) {
    Object& window = Element("window", {}, {400, 400});
    window.AddComponent<platform::RectMask>();
    // With the window itself out of the way, the only thing a ray can hit is the child.
    window.GetComponent<UiImage>()->raycastTarget = false;
    // The element covers x 40 to 440 and the window begins at 340, so only the strip from 340 to
    // 440 is to be seen.
    Object& inside = Element("inside", {-300, 0}, {400, 200}, &window);  // its left half sticks out
    Step();
    ASSERT_EQ(Commands().size(), 2u);
    // Command 0 is the window's own image, as the parent is drawn first.
    const auto& cmd = Commands()[1];
    EXPECT_TRUE(cmd.clip);
    EXPECT_EQ(cmd.clipMin, (Vec2{340, 760}));
    EXPECT_EQ(cmd.clipMax, (Vec2{740, 1160}));
    // Both points lie within the element's own rectangle; only the mask makes the difference
    // between 360 and 300.
    EXPECT_EQ(UiSystem().Raycast({360, 960}), &inside);
    EXPECT_EQ(UiSystem().Raycast({300, 960}), nullptr) << "outside the mask";
}

TEST_F(UiDrawOrder, RawImageShowsItsTextureTinted) {
    Object& video = scene().CreateObject("video", &canvas->transform());
    // Fills the canvas, which is why the drawn rectangle must end at (1080, 1920).
    video.AddComponent<platform::RectTransform>().Stretch();
    auto& raw = video.AddComponent<platform::RawImage>();
    Step();
    EXPECT_TRUE(Commands().empty()) << "no texture yet";
    // The number is only handed on to the draw command here, so it need not name a real texture.
    raw.texture = 42;
    raw.color = {1, 1, 1, 0.5f};
    Step();
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].shape, platform::UiShape::Texture);
    EXPECT_EQ(Commands()[0].texture, 42u);
    EXPECT_EQ(Commands()[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(Commands()[0].max, (Vec2{1080, 1920}));
}

}  // namespace
