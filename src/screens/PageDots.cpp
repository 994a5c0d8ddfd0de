/*
 * Each frame asks the scroller for its nearest page and, when that differs from the one last
 * drawn, recolours and rescales the dots.
 */
#include "screens/PageDots.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/ScrollSnapping.h"

namespace game {

namespace {
constexpr float kShownScale = 1.35f;
}

// Only a change of page touches the dots.
void PageDots::Update() {
    // Waiting for pages keeps shown_ at -1, so the first real page, even 0, counts as a change.
    if (!scroller || scroller->pages() == 0) return;
    const int page = scroller->GetNearestPage();
    if (page == shown_) return;
    shown_ = page;
    for (size_t k = 0; k < dots.size(); ++k) {
        if (!dots[k]) continue;
        const bool here = static_cast<int>(k) == page;
        dots[k]->color = here ? on : off;
        const float scale = here ? kShownScale : 1.0f;
        dots[k]->transform().SetLocalScale({scale, scale, 1});
    }
}

}  // namespace game
