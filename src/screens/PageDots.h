#pragma once
// A row of dots under a page snapper, one per page: the dot of the page nearest to the content is
// filled and larger, so while a finger drags the pages the dot follows them. Main thread.

#include <vector>

#include "platform/render/Camera.h"  // Color
#include "platform/scene/Component.h"

namespace platform {
class UiImage;
}

namespace game {

class ScrollSnapping;

class PageDots : public platform::Component {
public:
    ScrollSnapping* scroller = nullptr;    ///< (template)
    std::vector<platform::UiImage*> dots;  ///< one per page, in page order (template)
    platform::Color on{1, 1, 1, 1};        ///< the shown page's dot
    platform::Color off{1, 1, 1, 0.4f};    ///< the others

    void Update() override;

    /// The page whose dot is filled (-1 before the first frame).
    int shown() const { return shown_; }

private:
    int shown_ = -1;
};

}  // namespace game
