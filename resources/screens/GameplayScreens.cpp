// The gameplay HUD and the tutorial overlay over the first stage ever played. Neither catches presses
// outside its buttons, so the platform under them stays playable: the tutorial goes away with the
// first touch, and that touch already picks a group up.
#include "HintControls.h"
#include "ScreenTemplates.h"
#include "UiKit.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/Pulse.h"
#include "screens/TutorialHand.h"
#include "screens/UIGameplay.h"
#include "input/JoystickTemplate.h"
#include "platform/ui/Graphic.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiIcon;
using platform::UiShape;

// The first child ("HUD") holds everything: the screen manager shows it again whenever play resumes.
void BuildGameplay(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& hud = root.AddComponent<game::UIGameplay>();
    Object& panel = Fill(root, "HUD");

    hud.pause = &IconButton(panel, "Pause", UiIcon::Pause, {0, 1}, {115, -115}, 160, kTerracotta);

    Object& stage = Panel(panel, "StageChip", {0.5f, 1}, {-40, -115}, {340, 120}, kCream, 60);
    hud.currLevel = &Label(stage, "Text", "Stage 1", {0.5f, 0.5f}, {}, {320, 110}, 62, kBrown);

    Object& stars = Panel(panel, "Stars", {1, 1}, {-175, -115}, {290, 120}, kCream, 60);
    for (int k = 0; k < 3; ++k) {
        Star(stars, "Empty", {0.5f, 0.5f}, {-82.0f + 82.0f * k, 2}, 76, kStarEmpty);
        hud.starCount[static_cast<size_t>(k)] =
            &Star(stars, "Star", {0.5f, 0.5f}, {-82.0f + 82.0f * k, 2}, 76, kStar);
    }

    hud.timerText = &Label(panel, "Timer", "", {0.5f, 1}, {0, -230}, {300, 80}, 52, kBrown);
    Object& rush = Panel(panel, "RushHour", {0.5f, 1}, {0, -240}, {420, 90}, kTerracotta, 45);
    Label(rush, "Text", "Rush Hour!", {0.5f, 0.5f}, {}, {400, 90}, 54, kWhite, true);
    hud.rushHour = &rush;

    hud.leftArrow = &IconButton(panel, "Left", UiIcon::ArrowLeft, {0, 0}, {120, 150}, 170, kTeal);
    hud.rightArrow = &IconButton(panel, "Right", UiIcon::ArrowRight, {0, 0}, {310, 150}, 170, kTeal);
    hud.undo = &IconButton(panel, "Undo", UiIcon::Undo, {1, 0}, {-130, 150}, 180, kApricot);
    BuildHintControls(root, panel);
    // On the HUD's first child, so the stick hides with the HUD whenever play is not open.
    content::BuildJoystick(panel);
}

// The gameplay camera (orthographic, half-height 16 world units, pitched 70 degrees down from a height
// of 10) shows one world unit as about 60 canvas units: the front-left waiting slot near canvas
// (-320, -390) and the middle seat row near y = 420. The hand drags from the one onto the other, and
// the words sit above the far seat row, below the HUD's top row.
void BuildTutorial(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    Object& band =
        Panel(root, "Band", {0.5f, 1}, {0, -300}, {2400, 190}, Color::Bytes(40, 26, 18, 150), 0, false);
    Label(band, "Text", "Drag a group onto free seats", {0.5f, 0.5f}, {0, 36}, {1040, 90}, 58, kWhite, true);
    Label(band, "Start", "Touch anywhere to start", {0.5f, 0.5f}, {0, -44}, {1000, 70}, 44, kCream)
        .gameObject()
        .AddComponent<game::Pulse>()
        .amplitude = 0.04f;

    // The hand carries a little group of three people, as a waiting group looks from above; its
    // fingertip is about (-10, 80) from the hand's middle.
    Object& hand = Element(root, "Hand", {0.5f, 0.5f}, {}, {220, 220});
    auto& motion = hand.AddComponent<game::TutorialHand>();
    motion.from = {-310, -470};
    motion.to = {-140, 340};
    const Vec2 heads[3] = {{-70, 95}, {-10, 95}, {-10, 155}};  // an L, the fingertip on the middle one
    for (Vec2 head : heads) {
        Object& person = Element(hand, "Person", {0.5f, 0.5f}, head, {56, 56});
        auto& dot = Paint(person, Sprite::Shape(UiShape::Circle, kApricot), true);
        dot.outlineWidth = 5;
        dot.outlineColor = kBrown;
        motion.fade.push_back(&dot);
    }
    Object& icon = Icon(hand, "Icon", UiIcon::Hand, {0.5f, 0.5f}, {}, {200, 200}, kWhite);
    auto& image = *icon.GetComponent<platform::UiImage>();
    image.shadow = true;
    image.outlineWidth = 6;
    image.outlineColor = kBrown;
    motion.fade.push_back(&image);
    // The overlay only shows the way: the first touch goes through it to the group the hand points at.
    for (auto* graphic : root.GetComponentsInChildren<platform::Graphic>(true)) graphic->raycastTarget = false;
}

}  // namespace content::screens
