// The gameplay HUD and the tutorial overlay over the first stage ever played. Neither catches presses
// outside its buttons, so the platform under them stays playable: the tutorial goes away with the
// first touch, and that touch already picks a group up.
#include <vector>

#include "BumpCount.h"
#include "HintControls.h"
#include "ScreenTemplates.h"
#include "UiKit.h"
#include "content/input/JoystickTemplate.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/Pulse.h"
#include "screens/TutorialHand.h"
#include "screens/UIGameplay.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiIcon;
using platform::UiShape;

// The first child ("HUD") holds everything: the screen manager shows it again whenever play resumes.
// It keeps clear of a phone's status bar and gesture bar, and its controls sit where the opening view
// of a stage leaves room on every portrait phone: the top row above the far seats, the arrows below the
// front-left slot, the stick and undo below the front-right one, the bottom middle left to the back slot.
void BuildGameplay(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& hud = root.AddComponent<game::UIGameplay>();
    Object& panel = Fill(root, "HUD");
    platform::RectTransform::Of(panel).Stretch({0, kSafeBottom}, {0, kSafeTop});

    hud.pause = &IconButton(panel, "Pause", UiIcon::Pause, {0, 1}, {100, -70}, 140, kTerracotta);

    // The chip stands in the middle of the gap between the hint button and the stars, so it keeps
    // clear of both as the canvas narrows on taller phones (943 units wide at 9:21).
    Object& stage = Panel(panel, "StageChip", {0.5f, 1}, {16, -70}, {270, 124}, kCream, 55);
    hud.currLevel = &Label(stage, "Text", "Stage 1", {0.5f, 0.5f}, {0, 22}, {250, 62}, 50, kBrown);
    hud.trainText = &Label(stage, "Train", "Train 1 of 3", {0.5f, 0.5f}, {0, -32}, {260, 48}, 42, kTealDark);

    Object& stars = Panel(panel, "Stars", {1, 1}, {-165, -70}, {270, 110}, kCream, 55);
    for (int k = 0; k < 3; ++k) {
        Star(stars, "Empty", {0.5f, 0.5f}, {-76.0f + 76.0f * k, 2}, 70, kStarEmpty);
        hud.starCount[static_cast<size_t>(k)] =
            &Star(stars, "Star", {0.5f, 0.5f}, {-76.0f + 76.0f * k, 2}, 70, kStar);
    }

    hud.timerText = &Label(panel, "Timer", "", {0.5f, 1}, {0, -185}, {300, 80}, 52, kBrown);
    Object& rush = Panel(panel, "RushHour", {0.5f, 1}, {0, -195}, {420, 90}, kTerracotta, 45);
    Label(rush, "Text", "Rush Hour!", {0.5f, 0.5f}, {}, {400, 90}, 54, kWhite, true);
    hud.rushHour = &rush;

    hud.leftArrow = &IconButton(panel, "Left", UiIcon::ArrowLeft, {0, 0}, {90, 75}, 140, kTeal);
    hud.rightArrow = &IconButton(panel, "Right", UiIcon::ArrowRight, {0, 0}, {240, 75}, 140, kTeal);
    hud.undo = &IconButton(panel, "Undo", UiIcon::Undo, {1, 0}, {-95, 75}, 140, kApricot);
    Dimmable(*hud.undo);
    // On the platform between the train and the front waiting slots, where the hint's own line goes.
    // On a dark strip, so it reads over the light platform; the strip shows and hides with the line.
    Object& strip = Panel(panel, "Note", {0.5f, 1}, {0, -860}, {760, 84}, kDim, 42, false);
    hud.note = &Label(strip, "Text", "", {0.5f, 0.5f}, {}, {740, 70}, 44, kWhite, true);
    hud.noteStrip = &strip;
    strip.SetActive(false);
    BuildBumpCount(panel);
    BuildHintControls(root, panel);
    // On the HUD's first child, so the stick hides with the HUD whenever play is not open.
    content::BuildJoystick(panel);
}

// The tutorial overlay: the words sit low, above the bottom controls and below the first stage's
// waiting groups, so the seats and the groups stay in sight; the hand and the previews it shows are
// placed by TutorialHand from the scene itself. Up to six previews, as many as a group has people.
void BuildTutorial(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    Object& band = Panel(root, "Band", {0.5f, 0}, {0, kSafeBottom + 320}, {2400, 156},
                         Color::Bytes(40, 26, 18, 150), 0, false);
    Label(band, "Text", "Move a group a little towards the train", {0.5f, 0.5f}, {0, 30}, {1040, 84}, 50,
          kWhite, true);
    Label(band, "Start", "Its shadows run ahead onto the seats", {0.5f, 0.5f}, {0, -40}, {1000, 64}, 42,
          kCream)
        .gameObject()
        .AddComponent<game::Pulse>()
        .amplitude = 0.04f;

    std::vector<Object*> ghosts;
    std::vector<platform::Graphic*> looks, marks;
    for (int i = 0; i < 6; ++i) {
        Object& ghost = Element(root, "Preview", {0.5f, 0.5f}, {}, {64, 64});
        auto& dot = Paint(ghost, Sprite::Shape(UiShape::Circle, kWhite));
        dot.outlineWidth = 5;
        dot.outlineColor = Color::Bytes(30, 90, 40);
        Object& tick = Icon(ghost, "Tick", UiIcon::Check, {0.5f, 0.5f}, {}, {44, 44}, kWhite);
        ghosts.push_back(&ghost);
        looks.push_back(&dot);
        marks.push_back(tick.GetComponent<platform::UiImage>());
    }

    // The fingertip is about (-10, 80) from the hand's middle.
    Object& hand = Element(root, "Hand", {0.5f, 0.5f}, {}, {220, 220});
    auto& motion = hand.AddComponent<game::TutorialHand>();
    motion.ghosts = ghosts;
    motion.ghostLooks = looks;
    motion.ghostMarks = marks;
    motion.fingertip = {-10, 80};
    Object& icon = Icon(hand, "Icon", UiIcon::Hand, {0.5f, 0.5f}, {}, {200, 200}, kWhite);
    auto& image = *icon.GetComponent<platform::UiImage>();
    image.shadow = true;
    image.outlineWidth = 6;
    image.outlineColor = kBrown;
    motion.fade.push_back(&image);
    // The overlay only shows the way: the first touch goes through it to the group the hand points at.
    for (auto* graphic : root.GetComponentsInChildren<platform::Graphic>(true))
        graphic->raycastTarget = false;
}

}  // namespace content::screens
