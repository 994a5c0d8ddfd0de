#pragma once
// Turns a horizontal scroll view into a row of equal pages that snaps to one page at a time. It sits on
// the scroll view's own object and takes the same drag events. At start it lays the pages (the children
// of the scroll view's content) out one and a half window widths apart; a drag ends by gliding one page
// on from the page it reached, a quick swipe two. Two arrow objects show whether a next and a previous
// page exist; only NextChoice and PrevChoice update them.
//
// Positions are anchored positions of the content (canvas units). The glide runs on scaled frame time
// and waits while the primary pointer is held. Main thread.

#include <array>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace platform {
class Object;
class RectTransform;
class ScrollRect;
}  // namespace platform

namespace game {

class ScrollSnapping : public platform::Component,
                       public platform::BeginDragHandler,
                       public platform::DragHandler,
                       public platform::EndDragHandler {
public:
    static constexpr int START_PAGE = 0;
    static constexpr float DECELERATE_RATE = 10.0f;
    static constexpr float SWIPE_THRESHOLD_TIME = 0.45f;      ///< seconds of real time
    static constexpr float SWIPE_THRESHOLD_DISTANCE = 10.0f;  ///< canvas units

private:
    platform::ScrollRect* scrollRect = nullptr;
    platform::RectTransform* scrollRectInRect = nullptr;
    platform::RectTransform* container = nullptr;

public:
    std::array<platform::Object*, 2> currPage{};  ///< [0] next-page arrow, [1] previous-page arrow (template)

private:
    int pageCount = 0;
    int currentPage = 0;
    bool isLerp = false;
    platform::Vec2 lerpTo;
    std::vector<platform::Vec2> pagePos;
    bool drag = false;
    float timeStamp = 0;
    platform::Vec2 startPos;

public:
    void Start() override;
    void Update() override;

    void SetPagePos();
    void SetPage(int aIndex);
    void LerpToPage(int aIndex);
    void NextChoice();
    void PrevChoice();
    /// Glides to page `aIndex` (clamped) and updates the arrows, as the arrows themselves do; the way
    /// for other controls to turn the page, so the page, the arrows and the glide always agree.
    void GoToPage(int aIndex);
    int GetNearestPage() const;

    void OnBeginDrag(platform::PointerEventData& event) override;
    void OnDrag(platform::PointerEventData& event) override;
    void OnEndDrag(platform::PointerEventData& event) override;

    // Read-outs for the screen and tests.
    int page() const { return currentPage; }
    int pages() const { return pageCount; }
    bool gliding() const { return isLerp; }
    const std::vector<platform::Vec2>& pagePositions() const { return pagePos; }

private:
    int Clamp(int aIndex) const;
    void UpdateArrows();
    platform::Vec2 ContentPosition() const;
    void SetContentPosition(platform::Vec2 p);
    bool PointerHeld() const;
};

}  // namespace game
