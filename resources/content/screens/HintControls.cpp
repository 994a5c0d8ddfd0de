#include "HintControls.h"

#include "UiKit.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/UIHint.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiShape;

namespace {

const Color kOutlineFill = Color::Bytes(255, 246, 229, 110);

// One person as a hint draws it on a seat: a head over shoulders, outlined. Built 100 units wide (a
// seat's spacing); the hint scales it to the seats on screen.
Object& PersonOutline(Object& parent, int index) {
    Object& person = Element(parent, "Outline" + std::to_string(index), {0.5f, 0.5f}, {}, {100, 100});
    Object& body = Element(person, "Body", {0.5f, 0.5f}, {0, -18}, {64, 46});
    auto& bodyShape = Paint(body, Sprite::Shape(UiShape::RoundedRect, kOutlineFill));
    bodyShape.sprite.cornerRadius = 20;
    Object& head = Element(person, "Head", {0.5f, 0.5f}, {0, 24}, {40, 40});
    auto& headShape = Paint(head, Sprite::Shape(UiShape::Circle, kOutlineFill));
    for (auto* shape : {&bodyShape, &headShape}) {
        shape->outlineWidth = 6;
        shape->outlineColor = kTerracotta;
    }
    person.SetActive(false);
    return person;
}

}  // namespace

void BuildHintControls(Object& root, Object& hud) {
    auto& hint = root.AddComponent<game::UIHint>();

    // Under every control of the HUD, so a button is never hidden by an outline.
    Object& overlay = Fill(hud, "HintOutlines");
    overlay.transform().SetAsFirstSibling();
    hint.outlines = &overlay;
    for (size_t i = 0; i < hint.outline.size(); ++i)
        hint.outline[i] = &PersonOutline(overlay, static_cast<int>(i));
    for (auto* graphic : overlay.GetComponentsInChildren<platform::Graphic>(true))
        graphic->raycastTarget = false;

    // In the top bar between pause and the stage chip: the seats start below the bar, and waiting groups
    // reach down into the bottom row on some stages, at every portrait aspect.
    // As large as a thumb needs (144 units: 48 dp on the reference phone, more on taller ones), its top
    // edge on the top of the HUD, out of the status bar.
    hint.button = &IconButton(hud, "Hint", platform::UiIcon::None, {0, 1}, {260, -72}, 144, kTeal);
    Label(hint.button->gameObject(), "Text", "?", {0.5f, 0.5f}, {0, 3}, {144, 144}, 92, kWhite, true);
    Dimmable(*hint.button);
    Object& mark = Panel(hint.button->gameObject(), "AdMark", {1, 1}, {0, 0}, {86, 54}, kTerracotta, 27);
    Label(mark, "Text", "AD", {0.5f, 0.5f}, {}, {86, 54}, 42, kWhite);
    mark.SetActive(false);
    hint.adMark = &mark;

    // On the platform between the train and the front waiting slots.
    hint.line = &Label(hud, "HintLine", "", {0.5f, 1}, {0, -860}, {900, 70}, 44, kWhite, true);
    hint.line->gameObject().SetActive(false);

    // The paid hint's question, over the whole gameplay screen: a yes plays the video.
    Object& question = Fill(root, "HintQuestion");
    Object& card = Dialog(question, {940, 600});
    hint.question = &question;
    hint.questionText =
        &Label(card, "Text", game::UIHint::kQuestion, {0.5f, 1}, {0, -170}, {880, 120}, 54, kBrown, false);
    hint.watch = &CaptionButton(card, "Watch", "Watch", platform::UiIcon::Play, {0.5f, 0}, {-205, 150},
                                {380, 160}, kTeal, 60);
    hint.decline = &CaptionButton(card, "NotNow", "Not now", platform::UiIcon::None, {0.5f, 0}, {205, 150},
                                  {380, 160}, kTerracotta, 54);
    question.SetActive(false);
}

}  // namespace content::screens
