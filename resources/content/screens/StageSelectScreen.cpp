// The stage select: a stage button per stage of the stage files, ten to a page of a snapping scroller
// (twenty on two pages for the shipped files), a dot per page and arrows, the star total, the way back
// to the menu, the jump to the next stage and the locked-stage message.
//
// The scroller lays its pages one and a half of its own widths apart, so its rectangle is two thirds
// of a page wide and the pages it lays out touch: while a finger drags, the next page slides in right
// behind the one leaving. A wider viewport clips them, tall enough for the next-stage badge that sits
// on a card's top edge. The buttons all hang under one holder (panelStage[0]) as the stage select
// reads them, so the holder spans the first page and the buttons of page p sit p page widths to its
// right, on that page.
//
// Contrast: a locked card is an opaque light cover with a darker outline (4.2:1 against the
// background), its number and lock in brown (6.2:1 against the cover).
#include <algorithm>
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
#include "screens/PageDots.h"
#include "screens/Pulse.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIStageSelect.h"
#include "stages/Json.h"

namespace content::screens {

using namespace ui;
using namespace ui::palette;
using platform::Object;
using platform::Sprite;
using platform::UiIcon;
using platform::UiShape;

namespace {

constexpr int kPerPage = 10;
constexpr Vec2 kPage{1080, 1100};      ///< one page; the scroller's own rectangle is 2/3 as wide
constexpr Vec2 kViewport{1080, 1240};  ///< clips the pages; taller than a page for the badges
constexpr float kPagesY = 10;          ///< the pages' centre above the screen's
constexpr Vec2 kCard{400, 190};
constexpr float kColumn = 225;  ///< card centres left and right of the page's middle
const Color kLockedCover = Color::Bytes(214, 204, 194);
const Color kLockedEdge = Color::Bytes(128, 100, 80);

// Where stage index s sits inside the holder: two columns, five rows, each page one page width on.
Vec2 CardAnchor(int s) {
    const int page = s / kPerPage, onPage = s % kPerPage;
    const float row = 0.9f - 0.2f * static_cast<float>(onPage / 2);
    return {0.5f + static_cast<float>(page), row};
}
float CardX(int s) { return s % kPerPage % 2 == 0 ? -kColumn : kColumn; }

// One stage button. Children in the order the screens read them: 0 the number, 1 the next-stage mark,
// 2 the row of three star slots (each slot's child 0 is the earned star), 3 the locked overlay.
game::StageButton& BuildStageButton(Object& holder, int s) {
    char name[24];
    std::snprintf(name, sizeof name, "Stage%02d", s + 1);
    Object& o = Element(holder, name, CardAnchor(s), {CardX(s), 0}, kCard);
    auto& card = Paint(o, Sprite::Rounded(44, kWhite), true, true);
    auto& own = o.AddComponent<platform::Button>();
    own.targetGraphic = &card;
    own.colors.disabledColor = Color::Bytes(236, 226, 210);
    // No hover look: on a phone the pointer a browser makes of a finger stays where the finger lifted,
    // and a swipe would leave the tile under it tinted. A press still darkens the tile.
    own.colors.highlightedColor = own.colors.normalColor;
    auto& stage = o.AddComponent<game::StageButton>();
    own.onClick.AddListener([&stage] { stage.Play(); });

    stage.levelText =
        &Label(o, "Number", std::to_string(s + 1), {0, 0.5f}, {105, 0}, {170, 170}, 106, kTerracottaDark);
    stage.levelText->raycastTarget = false;

    // The mark: a pulsing badge across the card's top edge, inside the viewport even on the top row.
    Object& mark = Element(o, "Mark", {0.5f, 1}, {0, -2}, {210, 58});
    Paint(mark, Sprite::Rounded(29, kTeal), true);
    Icon(mark, "Play", UiIcon::Play, {0, 0.5f}, {38, 0}, {30, 30}, kWhite);
    Label(mark, "Text", "NEXT", {0.5f, 0.5f}, {14, 0}, {150, 58}, 42, kWhite);
    mark.AddComponent<game::Pulse>();
    stage.selectPanel = &mark;

    Object& stars = Element(o, "Stars", {1, 0.5f}, {-120, 0}, {210, 80});
    for (int k = 0; k < 3; ++k) {
        Object& slot =
            Star(stars, "Slot", {0.5f, 0.5f}, {-68.0f + 68.0f * k, k == 1 ? 10.0f : 0.0f}, 64, kStarEmpty);
        Star(slot, "Earned", {0.5f, 0.5f}, {}, 64, kStar).SetActive(false);
    }
    stage.allStar = &stars;

    // The cover hides the card under it and carries the number again, so that the number reads on it.
    Object& lock = Element(o, "Locked", {0.5f, 0.5f}, {}, kCard);
    auto& cover = Paint(lock, Sprite::Rounded(44, kLockedCover), false, true);
    cover.outlineWidth = 5;
    cover.outlineColor = kLockedEdge;
    auto& lockButton = lock.AddComponent<platform::Button>();
    lockButton.targetGraphic = &cover;
    Label(lock, "Number", std::to_string(s + 1), {0, 0.5f}, {105, 0}, {170, 170}, 106, kBrown).raycastTarget =
        false;
    Icon(lock, "Lock", UiIcon::Lock, {0.5f, 0.5f}, {60, 0}, {84, 84}, kBrown);
    stage.locked = &lockButton;
    return stage;
}

// Under the pages: the previous-page arrow, a dot per page and the next-page arrow. The arrows keep a
// margin from the screen's edges, which move in on narrow screens.
void BuildPageControls(Object& root, game::ScrollSnapping& snap, int pages) {
    constexpr float kArrow = 140, kMargin = 48, kRowY = 300;
    platform::Button& next = IconButton(root, "NextPage", UiIcon::ArrowRight, {1, 0},
                                        {-kMargin - kArrow / 2, kRowY}, kArrow, kTerracottaDark);
    platform::Button& prev = IconButton(root, "PrevPage", UiIcon::ArrowLeft, {0, 0},
                                        {kMargin + kArrow / 2, kRowY}, kArrow, kTerracottaDark);
    next.onClick.AddListener([&snap] { snap.NextChoice(); });
    prev.onClick.AddListener([&snap] { snap.PrevChoice(); });
    // The arrows start as the first page wants them: only "next" shows.
    prev.gameObject().SetActive(false);
    snap.currPage = {&next.gameObject(), &prev.gameObject()};

    constexpr float kDotPitch = 60;
    Object& row = Element(root, "PageDots", {0.5f, 0}, {0, kRowY}, {kDotPitch * (pages + 1), 60});
    auto& dots = row.AddComponent<game::PageDots>();
    dots.scroller = &snap;
    dots.on = kTerracottaDark;
    dots.off = Color::Bytes(196, 160, 120);
    for (int k = 0; k < pages; ++k) {
        const float x = kDotPitch * (static_cast<float>(k) - static_cast<float>(pages - 1) / 2);
        Object& dot = Element(row, "Dot", {0.5f, 0.5f}, {x, 0}, {30, 30});
        dots.dots.push_back(&Paint(dot, Sprite::Shape(UiShape::Circle, kWhite)));
    }
}

// The viewport, the scroller on its two-thirds-wide rectangle, the content of the pages, the holder of
// every stage's button.
void BuildPages(Object& root, game::UIStageSelect& select, int stages) {
    const int pages = std::max(1, (stages + kPerPage - 1) / kPerPage);
    Object& viewport = Element(root, "Viewport", {0.5f, 0.5f}, {0, kPagesY}, kViewport);
    viewport.AddComponent<platform::RectMask>();
    Object& window = Element(viewport, "Pages", {0.5f, 0.5f}, {}, {kPage.x * 2 / 3, kPage.y});
    // Takes drags between and beside the cards, over the whole viewport.
    Object& catcher = Element(window, "DragArea", {0.5f, 0.5f}, {}, kViewport);
    Paint(catcher, Sprite::Shape(UiShape::Rect, kClear), false, true);
    auto& view = window.AddComponent<platform::ScrollRect>();
    view.vertical = false;
    view.inertia = false;  // the snapper does the gliding
    view.viewport = viewport.GetComponent<platform::RectTransform>();
    auto& snap = window.AddComponent<game::ScrollSnapping>();
    select.scroller = &snap;

    Object& content =
        Element(window, "Content", {0.5f, 0.5f}, {}, {kPage.x * static_cast<float>(pages), kPage.y});
    view.content = content.GetComponent<platform::RectTransform>();
    select.contentPanel = view.content;

    select.panelStage = {nullptr};
    for (int p = 0; p < pages; ++p)
        select.panelStage.push_back(
            &Element(content, "Page" + std::to_string(p + 1), {0.5f, 0.5f}, {}, kPage));
    Object& holder = Fill(*select.panelStage[1], "AllStages");
    select.panelStage[0] = &holder;
    for (int s = 0; s < stages; ++s) select.stages.push_back(&BuildStageButton(holder, s));
    BuildPageControls(root, snap, pages);
}

// The title sits between the menu button and the star total and is narrow enough to leave a gap to
// both on a 9:21 screen, the narrowest the game is made for (about 940 canvas units wide).
void BuildHeader(Object& root, game::UIStageSelect& select) {
    Panel(root, "Band", {0.5f, 1}, {0, -140}, {2400, 280}, kApricot, 0, true);
    Label(root, "Title", "Stages", {0.5f, 1}, {0, -140}, {340, 130}, 90, kWhite, true);
    select.mainMenu = &IconButton(root, "Menu", UiIcon::Home, {0, 1}, {110, -140}, 150, kTerracotta);
    Object& total = Panel(root, "StarTotal", {1, 1}, {-150, -140}, {240, 120}, kCream, 60);
    Star(total, "Star", {0, 0.5f}, {62, 4}, 78, kStar);
    select.totalStar = &Label(total, "Count", "0", {0, 0.5f}, {160, 0}, {130, 100}, 66, kBrown);
}

void BuildFooter(Object& root, game::UIStageSelect& select) {
    select.goToCurrrentStage = &CaptionButton(root, "GoToStage", "Next Stage", UiIcon::ArrowRight, {0.5f, 0},
                                              {0, 130}, {600, 150}, kTeal, 62);
    Object& message = Panel(root, "LockedMessage", {0.5f, 0}, {0, 300}, {820, 130}, kBrown, 65, true);
    select.lockedStage = &Label(message, "Text", "", {0.5f, 0.5f}, {}, {780, 110}, 56, kCream);
    message.SetActive(false);
}

}  // namespace

void BuildStageSelect(Object& root) {
    MakeScreenRoot(root);
    auto& select = root.AddComponent<game::UIStageSelect>();
    Paint(Fill(root, "Background"), Sprite::Shape(UiShape::Rect, kSand), false, true);
    BuildPages(root, select, game::Json::StageCount(root.scene().resources()));
    BuildHeader(root, select);
    BuildFooter(root, select);
}

}  // namespace content::screens
