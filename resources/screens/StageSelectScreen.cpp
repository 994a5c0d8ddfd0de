// The stage select: twenty stage buttons on two pages of a snapping scroller, the star total, the way
// back to the menu, the jump to the next stage and the locked-stage message.
//
// The scroller lays its pages one and a half window widths apart, and the twenty buttons all hang under
// one holder (panelStage[0]) as the stage select reads them. So the holder spans the first page and
// the second page's buttons sit one and a half page widths to its right, on the second page.
#include <cstdio>
#include <string>

#include "ScreenTemplates.h"
#include "UiKit.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/Pulse.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIStageSelect.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiIcon;
using platform::UiShape;

namespace {

constexpr int kStages = game::UIStageSelect::kStages;
constexpr int kPerPage = 10;
constexpr Vec2 kWindow{960, 1180};  ///< the scroller's window; a page is this size
constexpr Vec2 kCard{400, 200};
constexpr float kPageStep = 1.5f;  ///< page spacing in window widths, as the scroller lays them out

// Where stage index s sits inside the holder, as anchor fractions of one page: two columns, five rows.
Vec2 CardAnchor(int s) {
    const int page = s / kPerPage, onPage = s % kPerPage;
    const float column = onPage % 2 == 0 ? 0.27f : 0.73f;
    const float row = 0.9f - 0.2f * static_cast<float>(onPage / 2);
    return {column + kPageStep * static_cast<float>(page), row};
}

// One stage button. Children in the order the screens read them: 0 the number, 1 the next-stage mark,
// 2 the row of three star slots (each slot's child 0 is the earned star), 3 the locked overlay.
game::StageButton& BuildStageButton(Object& holder, int s) {
    char name[24];
    std::snprintf(name, sizeof name, "Stage%02d", s + 1);
    Object& o = Element(holder, name, CardAnchor(s), {}, kCard);
    auto& card = Paint(o, Sprite::Rounded(44, kWhite), true, true);
    auto& own = o.AddComponent<platform::Button>();
    own.targetGraphic = &card;
    own.colors.disabledColor = Color::Bytes(236, 226, 210);
    auto& stage = o.AddComponent<game::StageButton>();
    own.onClick.AddListener([&stage] { stage.Play(); });

    stage.levelText =
        &Label(o, "Number", std::to_string(s + 1), {0, 0.5f}, {105, 0}, {170, 180}, 110, kTerracotta);

    // The mark: a pulsing badge on the card's top edge.
    Object& mark = Element(o, "Mark", {0.5f, 1}, {0, 4}, {230, 72});
    Paint(mark, Sprite::Rounded(36, kTeal), true);
    Icon(mark, "Play", UiIcon::Play, {0, 0.5f}, {42, 0}, {36, 36}, kWhite);
    Label(mark, "Text", "NEXT", {0.5f, 0.5f}, {16, 0}, {170, 72}, 44, kWhite);
    mark.AddComponent<game::Pulse>();
    stage.selectPanel = &mark;

    Object& stars = Element(o, "Stars", {1, 0.5f}, {-120, 0}, {210, 80});
    for (int k = 0; k < 3; ++k) {
        Object& slot =
            Star(stars, "Slot", {0.5f, 0.5f}, {-68.0f + 68.0f * k, k == 1 ? 10.0f : 0.0f}, 64, kStarEmpty);
        Star(slot, "Earned", {0.5f, 0.5f}, {}, 64, kStar).SetActive(false);
    }
    stage.allStar = &stars;

    Object& lock = Element(o, "Locked", {0.5f, 0.5f}, {}, kCard);
    auto& cover = Paint(lock, Sprite::Rounded(44, Color::Bytes(150, 122, 100, 150)), false, true);
    auto& lockButton = lock.AddComponent<platform::Button>();
    lockButton.targetGraphic = &cover;
    Icon(lock, "Lock", UiIcon::Lock, {0.5f, 0.5f}, {60, 0}, {90, 90}, kCream);
    stage.locked = &lockButton;
    return stage;
}

// The window, its content of two pages, the holder of all twenty buttons, and the arrows.
void BuildPages(Object& root, game::UIStageSelect& select) {
    Object& window = Element(root, "Pages", {0.5f, 0.5f}, {0, -30}, kWindow);
    Paint(window, Sprite::Shape(UiShape::Rect, kClear), false, true);  // takes drags between the cards
    window.AddComponent<platform::RectMask>();
    auto& view = window.AddComponent<platform::ScrollRect>();
    view.vertical = false;
    view.inertia = false;  // the snapper does the gliding
    auto& snap = window.AddComponent<game::ScrollSnapping>();
    select.scroller = &snap;

    Object& content = Element(window, "Content", {0.5f, 0.5f}, {}, {kWindow.x * kPageStep * 2, kWindow.y});
    view.content = content.GetComponent<platform::RectTransform>();
    select.contentPanel = view.content;

    Object& page0 = Element(content, "Page1", {0.5f, 0.5f}, {}, kWindow);
    Object& page1 = Element(content, "Page2", {0.5f, 0.5f}, {}, kWindow);
    Object& holder = Fill(page0, "AllStages");
    select.panelStage = {&holder, &page0, &page1};
    for (int s = 0; s < kStages; ++s) select.stages.push_back(&BuildStageButton(holder, s));

    // The arrows start as the first page wants them: only "next" shows.
    platform::Button& next =
        IconButton(root, "NextPage", UiIcon::ArrowRight, {1, 0.5f}, {-56, -30}, 104, kTerracotta);
    platform::Button& prev =
        IconButton(root, "PrevPage", UiIcon::ArrowLeft, {0, 0.5f}, {56, -30}, 104, kTerracotta);
    next.onClick.AddListener([&snap] { snap.NextChoice(); });
    prev.onClick.AddListener([&snap] { snap.PrevChoice(); });
    prev.gameObject().SetActive(false);
    snap.currPage = {&next.gameObject(), &prev.gameObject()};
}

void BuildHeader(Object& root, game::UIStageSelect& select) {
    Panel(root, "Band", {0.5f, 1}, {0, -140}, {2400, 280}, kApricot, 0, true);
    Label(root, "Title", "Stages", {0.5f, 1}, {0, -140}, {520, 150}, 100, kWhite, true);
    select.mainMenu = &IconButton(root, "Menu", UiIcon::Home, {0, 1}, {120, -140}, 160, kTerracotta);
    Object& total = Panel(root, "StarTotal", {1, 1}, {-175, -140}, {270, 130}, kCream, 65);
    Star(total, "Star", {0, 0.5f}, {70, 4}, 86, kStar);
    select.totalStar = &Label(total, "Count", "0", {0, 0.5f}, {175, 0}, {150, 110}, 72, kBrown);
}

void BuildFooter(Object& root, game::UIStageSelect& select) {
    select.goToCurrrentStage = &CaptionButton(root, "GoToStage", "Next Stage", UiIcon::ArrowRight, {0.5f, 0},
                                              {0, 150}, {640, 170}, kTeal, 66);
    Object& message = Panel(root, "LockedMessage", {0.5f, 0}, {0, 330}, {820, 130}, kBrown, 65, true);
    select.lockedStage = &Label(message, "Text", "", {0.5f, 0.5f}, {}, {780, 110}, 56, kCream);
    message.SetActive(false);
}

}  // namespace

void BuildStageSelect(Object& root) {
    MakeScreenRoot(root);
    auto& select = root.AddComponent<game::UIStageSelect>();
    Paint(Fill(root, "Background"), Sprite::Shape(UiShape::Rect, kSand), false, true);
    BuildPages(root, select);
    BuildHeader(root, select);
    BuildFooter(root, select);
}

}  // namespace content::screens
