#pragma once
// Something an interface element draws: the common part of UiImage, RawImage and Text. A graphic draws
// in its object's rectangle, in the draw order of the tree, and - when raycastTarget is set - is what
// pointer hits are found on (an element with no raycast-target graphic is invisible to the pointer,
// though its children are not). Outline widths and the colour tint are applied at draw time.

#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiFrame.h"

namespace platform {

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    float outlineWidth = 0;  ///< reference pixels; 0: none
    Color outlineColor{0, 0, 0, 1};
    bool shadow = false;  ///< a soft drop shadow under the shape or text

    /// Multiplied into the colour when drawn; a Selectable's colour transition writes it.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color tint) { stateTint_ = tint; }

    /// Appends this graphic's draw command for an element placed at `frame` (nothing when it would not
    /// show: fully transparent, clipped away or of no size).
    void Emit(const UiFrame& frame, std::vector<UiDrawCommand>& out) const;

    static Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

protected:
    /// Fills in what is particular to the kind of graphic; `command` already holds the rectangle, clip,
    /// rotation, outline and shadow. Returns false to draw nothing.
    virtual bool Fill(UiDrawCommand& command, const UiFrame& frame) const = 0;
    /// The graphic's colour with the state tint.
    Color TintedColor() const { return Multiply(color, stateTint_); }

private:
    Color stateTint_{1, 1, 1, 1};
};

}  // namespace platform
