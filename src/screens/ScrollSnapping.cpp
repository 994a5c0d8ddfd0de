#include "screens/ScrollSnapping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/Object.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace game {

using platform::Vec2;

namespace {

float SquaredDistance(Vec2 a, Vec2 b) {
    Vec2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

}  // namespace

void ScrollSnapping::Start() {
    scrollRect = gameObject().GetComponent<platform::ScrollRect>();
    scrollRectInRect = &platform::RectTransform::Of(gameObject());
    container = scrollRect ? scrollRect->content : nullptr;
    pageCount = container ? container->transform().childCount() : 0;
    isLerp = false;
    SetPagePos();
    SetPage(START_PAGE);
    LerpToPage(START_PAGE);
}

// Pages sit one and a half window widths apart, symmetric about the container's middle; pagePos[k] is
// the content position that puts page k in the window. Integer arithmetic, as the page width is whole.
void ScrollSnapping::SetPagePos() {
    pagePos.clear();
    if (!container) return;
    const int P = static_cast<int>(std::floor(scrollRectInRect->rect().width() * 1.5f));
    const int T = pageCount * P;
    const float height = container->rect().height();
    container->sizeDelta = {static_cast<float>(T), height};
    container->anchoredPosition = {static_cast<float>(T / 2), height * 0.5f};
    int x = P / 2 - T / 2;
    for (int k = 0; k < pageCount; ++k) {
        platform::RectTransform::Of(container->transform().GetChild(k)->gameObject()).anchoredPosition = {
            static_cast<float>(x), 0};
        pagePos.push_back({static_cast<float>(-x), 0});
        x += P;
    }
}

int ScrollSnapping::Clamp(int aIndex) const { return std::clamp(aIndex, 0, std::max(pageCount - 1, 0)); }

void ScrollSnapping::SetPage(int aIndex) {
    if (pagePos.empty()) return;
    aIndex = Clamp(aIndex);
    SetContentPosition(pagePos[static_cast<size_t>(aIndex)]);
    currentPage = aIndex;
}

void ScrollSnapping::LerpToPage(int aIndex) {
    if (pagePos.empty()) return;
    aIndex = Clamp(aIndex);
    lerpTo = pagePos[static_cast<size_t>(aIndex)];
    isLerp = true;
    currentPage = aIndex;
}

// The glide waits while a finger is down, so a page under the finger never slides away from it.
void ScrollSnapping::Update() {
    if (!isLerp || PointerHeld()) return;
    const float t = std::min(time().deltaTime * DECELERATE_RATE, 1.0f);
    const Vec2 from = ContentPosition();
    Vec2 now = from + (lerpTo - from) * t;
    if (SquaredDistance(now, lerpTo) < 0.3f) {
        now = lerpTo;
        isLerp = false;
        if (scrollRect) scrollRect->StopMovement();
    }
    SetContentPosition(now);
}

void ScrollSnapping::NextChoice() {
    LerpToPage(currentPage + 1);
    UpdateArrows();
}

void ScrollSnapping::PrevChoice() {
    LerpToPage(currentPage - 1);
    UpdateArrows();
}

void ScrollSnapping::GoToPage(int aIndex) {
    LerpToPage(aIndex);
    UpdateArrows();
}

void ScrollSnapping::UpdateArrows() {
    platform::Object* next = currPage[0];
    platform::Object* prev = currPage[1];
    if (currentPage <= 0) {
        if (prev) prev->SetActive(false);
        if (next) next->SetActive(true);
        return;
    }
    if (prev) prev->SetActive(true);
    if (next) next->SetActive(currentPage < pageCount - 1);
}

int ScrollSnapping::GetNearestPage() const {
    int nearest = currentPage;
    float best = FLT_MAX;
    const Vec2 at = ContentPosition();
    for (int k = 0; k < static_cast<int>(pagePos.size()); ++k) {
        float d = SquaredDistance(at, pagePos[static_cast<size_t>(k)]);
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    return nearest;
}

void ScrollSnapping::OnBeginDrag(platform::PointerEventData&) {
    isLerp = false;
    drag = false;
}

// From the second drag event on the target follows the page nearest to the dragged content; the glide
// itself waits for the release.
void ScrollSnapping::OnDrag(platform::PointerEventData&) {
    if (!drag) {
        drag = true;
        timeStamp = static_cast<float>(time().realtimeSinceStartup);
        startPos = ContentPosition();
        return;
    }
    LerpToPage(GetNearestPage());
}

// Every release moves one page on from the page reached; a quick swipe moves one more.
void ScrollSnapping::OnEndDrag(platform::PointerEventData&) {
    const float dx = startPos.x - ContentPosition().x;
    const float held = static_cast<float>(time().realtimeSinceStartup) - timeStamp;
    if (held < SWIPE_THRESHOLD_TIME && std::abs(dx) > SWIPE_THRESHOLD_DISTANCE) {
        if (dx > 0)
            NextChoice();
        else
            PrevChoice();
    }
    if (dx > 0)
        NextChoice();
    else
        PrevChoice();
}

Vec2 ScrollSnapping::ContentPosition() const { return container ? container->anchoredPosition : Vec2{}; }

void ScrollSnapping::SetContentPosition(Vec2 p) {
    if (container) container->anchoredPosition = p;
}

bool ScrollSnapping::PointerHeld() const {
    const platform::Input& in = input();
    if (in.GetMouseButton(0)) return true;
    for (const platform::Touch& t : in.touches())
        if (t.phase != platform::TouchPhase::Ended && t.phase != platform::TouchPhase::Canceled) return true;
    return false;
}

}  // namespace game
