#pragma once
// What a UiImage shows: a vector shape (or one of the drawn icons) and its colour. Sprites are small
// values, so buttons and toggles swap whole sprites for their states and screens keep sets of them.

#include "platform/math/Color.h"
#include "platform/ui/UiDrawList.h"  // UiShape, UiIcon

namespace platform {

struct Sprite {
    UiShape shape =
        UiShape::Rect;           ///< Rect, RoundedRect, Circle, Star or Icon (Text and Texture draw nothing)
    UiIcon icon = UiIcon::None;  ///< with shape Icon
    Color color{1, 1, 1, 1};     ///< multiplied by the UiImage's colour
    float cornerRadius = 0;      ///< reference pixels, RoundedRect only. [Limit: >= 0]

    static Sprite Shape(UiShape s, Color c = {1, 1, 1, 1}) { return {s, UiIcon::None, c, 0}; }
    static Sprite Rounded(float radius, Color c = {1, 1, 1, 1}) {
        return {UiShape::RoundedRect, UiIcon::None, c, radius};
    }
    static Sprite Icon(UiIcon i, Color c = {1, 1, 1, 1}) { return {UiShape::Icon, i, c, 0}; }
    bool operator==(const Sprite&) const = default;
};

}  // namespace platform
