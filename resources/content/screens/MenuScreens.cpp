// The loading screen, the main menu, the pause screen and the leave confirmation.
#include "ScreenTemplates.h"
#include "UiKit.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "screens/Pulse.h"
#include "screens/SqueezeAnimation.h"
#include "screens/UILeaveConfirm.h"
#include "screens/UIMenu.h"
#include "screens/UIPaused.h"
#include "screens/UISettings.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiIcon;
using platform::UiShape;

// The root stays active here, while the other three screens of this file switch theirs off. The
// background is created first because siblings draw in order, so the sun, the title, the caption
// and the dots land on top of it. It also takes raycasts, which keeps taps from reaching what lies
// under the screen.
void BuildLoading(Object& root) {
    MakeScreenRoot(root);
    Paint(Fill(root, "Background"), Sprite::Shape(UiShape::Rect, kSand), false, true);
    // A low sun behind the title.
    Object& sun = Element(root, "Sun", {0.5f, 0.62f}, {0, 40}, {760, 760});
    Paint(sun, Sprite::Shape(UiShape::Circle, Color::Bytes(255, 232, 190)));
    Title(root, {0.5f, 0.62f}, {});
    Label(root, "Loading", "Loading", {0.5f, 0.28f}, {0, 0}, {600, 110}, 72, kBrown);
    for (int d = 0; d < 3; ++d) {
        // The dots stand at x -60, 0 and 60, 100 below the caption's centre. Their phases are 0,
        // 0.3 and 0.6 against a period of 0.9, so each is a third of the period away from the
        // last.
        Object& dot = Element(root, "Dot", {0.5f, 0.28f}, {-60.0f + 60.0f * d, -100}, {34, 34});
        Paint(dot, Sprite::Shape(UiShape::Circle, kTerracotta));
        auto& pulse = dot.AddComponent<game::Pulse>();
        pulse.amplitude = 0.5f;
        pulse.period = 0.9f;
        pulse.phase = 0.3f * static_cast<float>(d);
    }
}

namespace {

// The sound toggle: teal while sound is on, grey while off; the image in the middle is the menu's
// `sound` picture, and the pressed look comes from the sprite sets the menu hands the toggle.
void BuildSoundToggle(Object& root, game::UIMenu& menu) {
    const Color offGrey = Color::Bytes(160, 150, 140);
    Object& o = Element(root, "Sound", {1, 1}, {-120, -120}, {160, 160});
    // The circle takes raycasts so that the toggle on the same object receives the taps.
    auto& background = Paint(o, Sprite::Shape(UiShape::Circle, kTeal), true, true);
    auto& toggle = o.AddComponent<platform::Toggle>();
    toggle.targetGraphic = &background;
    // The highlighted and pressed sprites filled in at the end belong to this transition. The
    // switches of the settings panel leave the transition at its default and get no such sets.
    toggle.transition = platform::Selectable::Transition::SpriteSwap;
    toggle.onSprite = Sprite::Shape(UiShape::Circle, kTeal);
    toggle.offSprite = Sprite::Shape(UiShape::Circle, offGrey);
    // The menu's start sets the stored value; a toggle that starts on fires the change only for "off".
    toggle.SetIsOnWithoutNotify(true);
    o.AddComponent<game::SqueezeAnimation>();
    Object& icon = Icon(o, "Icon", UiIcon::SoundOn, {0.5f, 0.5f}, {}, {90, 90}, kWhite);

    menu.soundToggle = &toggle;
    // Icon paints a UiImage on the object it returns, so this lookup finds one.
    menu.sound = icon.GetComponent<platform::UiImage>();
    menu.soundOn = Sprite::Icon(UiIcon::SoundOn, kWhite);
    menu.soundOff = Sprite::Icon(UiIcon::SoundOff, kWhite);
    // Highlighted and pressed looks come in one set per state, since a press while off has to stay
    // grey. The resting looks are the toggle's own onSprite and offSprite.
    menu.soundOnX.highlightedSprite = Sprite::Shape(UiShape::Circle, Color::Bytes(52, 170, 160));
    menu.soundOnX.pressedSprite = Sprite::Shape(UiShape::Circle, kTealDark);
    menu.soundOffX.highlightedSprite = Sprite::Shape(UiShape::Circle, Color::Bytes(176, 166, 156));
    menu.soundOffX.pressedSprite = Sprite::Shape(UiShape::Circle, Color::Bytes(120, 110, 100));
}

// One switch row of the settings panel: the name on the left, a pill on the right that is teal with a
// check mark while on and grey while off, so the state reads without colour too. The whole row is the
// switch (a tap on the name flips it too), 150 units high: more than a thumb's 48 dp.
platform::Toggle& SettingsSwitch(Object& card, const char* name, const char* caption, float y) {
    Object& row = Element(card, name, {0.5f, 0.5f}, {0, y}, {760, 150});
    Paint(row, Sprite::Shape(UiShape::Rect, kClear), false, true);  // takes the tap over the whole row
    Label(row, std::string(name) + "Label", caption, {0.5f, 0.5f}, {-130, 0}, {500, 110}, 58, kBrown).alignX =
        platform::UiAlign::Start;
    Object& pill = Element(row, "Switch", {0.5f, 0.5f}, {260, 0}, {200, 120});
    auto& track = Paint(pill, Sprite::Rounded(60, kTeal), true, false);
    auto& toggle = row.AddComponent<platform::Toggle>();
    toggle.targetGraphic = &track;
    toggle.onSprite = Sprite::Rounded(60, kTeal);
    toggle.offSprite = Sprite::Rounded(60, Color::Bytes(150, 140, 130));
    Object& check = Icon(pill, "Check", UiIcon::Check, {0.5f, 0.5f}, {}, {80, 80}, kWhite);
    toggle.graphic = check.GetComponent<platform::UiImage>();
    toggle.SetIsOnWithoutNotify(true);
    pill.AddComponent<game::SqueezeAnimation>();
    return toggle;
}

}  // namespace

// Adds the panel as the newest child of the screen, so a caller runs this after its own controls
// to have the panel cover them. The returned component lives on the panel's root, and callers keep
// a reference to it in a click listener.
game::UISettings& BuildSettings(Object& screen) {
    Object& root = Fill(screen, "Settings");
    auto& settings = root.AddComponent<game::UISettings>();
    Object& card = Dialog(root, {860, 1000});
    Label(card, "Title", "Settings", {0.5f, 1}, {0, -120}, {760, 150}, 96, kWhite, true);
    // The rows are 160 apart and a switch is 120 high, so 40 stays free between two of them. The
    // last switch ends 170 below the card's centre and Done begins 275 below it, which leaves room
    // for no further row at this spacing.
    settings.music = &SettingsSwitch(card, "Music", "Music", 210);
    settings.effects = &SettingsSwitch(card, "Effects", "Sound effects", 50);
    settings.vibration = &SettingsSwitch(card, "Vibration", "Vibration", -110);
    settings.close =
        &CaptionButton(card, "Done", "Done", UiIcon::Check, {0.5f, 0}, {0, 140}, {480, 170}, kTeal, 76);
    // Switching off the panel's root hides the dimming and the card together, while the children
    // keep their own active state.
    root.SetActive(false);
    return settings;
}

// The root goes inactive before the menu component and the controls are added, so all of them are
// built under an inactive screen.
void BuildMainMenu(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& menu = root.AddComponent<game::UIMenu>();
    // The menu scene shows through: the title is outlined and the tagline sits on a chip, so both read
    // on any backdrop.
    Title(root, {0.5f, 1}, {0, -440});
    Object& tagline = Panel(root, "Tagline", {0.5f, 1}, {0, -790}, {860, 100}, kCream, 50);
    Label(tagline, "Text", "Seat every group on the train", {0.5f, 0.5f}, {}, {820, 90}, 50, kBrown);
    // Play and Settings share the anchor at 0.3 of the height. Play covers 120 to 340 above it and
    // Settings -55 to 95, a gap of 25, so a change to one height or offset must keep them apart.
    menu.playButton = &CaptionButton(root, "Play", "Play", UiIcon::Play, {0.5f, 0.3f}, {0, 230}, {640, 220},
                                     kTerracotta, 96);
    menu.playButton->gameObject().AddComponent<game::Pulse>().amplitude = 0.04f;
    platform::Button& open = CaptionButton(root, "SettingsButton", "Settings", UiIcon::None, {0.5f, 0.3f},
                                           {0, 20}, {460, 150}, kTeal, 66);
    BuildSoundToggle(root, menu);
    game::UISettings& settings = BuildSettings(root);
    // The listener holds a plain reference and does not own the panel. Button and panel hang under
    // the same root, so the panel must not be destroyed while the button can still be clicked.
    open.onClick.AddListener([&settings] { settings.Open(); });
}

// The four buttons are 200 apart and 170 high, leaving 30 between them. Three are handed to the
// pause component, while the Settings button gets its listener here and the component has no
// pointer to it.
void BuildPause(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& pause = root.AddComponent<game::UIPaused>();
    Object& card = Dialog(root, {780, 1180}, {0, 60});
    Label(card, "Title", "Paused", {0.5f, 1}, {0, -125}, {700, 150}, 110, kWhite, true);
    pause.resume =
        &CaptionButton(card, "Resume", "Resume", UiIcon::Play, {0.5f, 0.5f}, {0, 230}, {640, 170}, kTeal, 80);
    pause.restart = &CaptionButton(card, "Restart", "Restart stage", UiIcon::Undo, {0.5f, 0.5f}, {0, 30},
                                   {640, 170}, kApricot, 58);
    platform::Button& open = CaptionButton(card, "SettingsButton", "Settings", UiIcon::None, {0.5f, 0.5f},
                                           {0, -170}, {640, 170}, kTealDark, 72);
    pause.backMenu = &CaptionButton(card, "Menu", "Menu", UiIcon::Home, {0.5f, 0.5f}, {0, -370}, {640, 170},
                                    kTerracotta, 80);
    // The panel goes under the root and not under the card, because its dimming fills its parent
    // and has to cover the whole screen, the pause card included.
    game::UISettings& settings = BuildSettings(root);
    open.onClick.AddListener([&settings] { settings.Open(); });
}

void BuildLeaveConfirm(Object& root) {
    MakeScreenRoot(root);
    root.SetActive(false);
    auto& leave = root.AddComponent<game::UILeaveConfirm>();
    Object& card = Dialog(root, {820, 760});
    Label(card, "Title", "Leave the game?", {0.5f, 1}, {0, -150}, {780, 150}, 80, kWhite, true);
    Label(card, "Text", "Your progress is saved.", {0.5f, 1}, {0, -270}, {760, 90}, 52, kBrown);
    // Exit covers x -360 to -20 and Back 20 to 360, a gap of 40 with 50 left to each side of the
    // 820 wide card. Neither gets a listener here; the component receives both pointers.
    leave.exit = &CaptionButton(card, "Exit", "Exit", UiIcon::None, {0.5f, 0}, {-190, 160}, {340, 180},
                                kTerracotta, 76);
    leave.back =
        &CaptionButton(card, "Back", "Back", UiIcon::None, {0.5f, 0}, {190, 160}, {340, 180}, kTeal, 76);
}

}  // namespace content::screens
