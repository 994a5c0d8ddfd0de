#pragma once
// What the interface toolkit asks the renderer to draw over the 3D scene this frame: a list of
// commands in screen pixels (origin bottom left, y up), drawn in list order (later on top). The toolkit
// rebuilds it in the animation phase; the renderer reads it when it draws. Both find the one list of a
// scene through Of(scene).

#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/scene/Scene.h"
#include "platform/scene/System.h"

namespace platform {

enum class UiShape {
    Rect,         ///< filled rectangle
    RoundedRect,  ///< filled, corners of cornerRadius pixels
    Circle,       ///< filled ellipse in the rectangle
    Star,         ///< five-pointed star filling the rectangle
    Icon,         ///< one of UiIcon, in `color`, fitted into the rectangle
    Text,         ///< `text` laid out in the rectangle
    Texture,      ///< an OpenGL texture stretched over the rectangle, tinted by `color`
};

enum class UiIcon {
    None,
    Pause,
    Play,
    Undo,
    ArrowLeft,
    ArrowRight,
    SoundOn,
    SoundOff,
    Lock,
    Home,
    Close,
    Check,
    Hand
};

enum class UiAlign { Start, Centre, End };  ///< left/bottom, centre, right/top

struct UiDrawCommand {
    UiShape shape = UiShape::Rect;
    Vec2 min, max;  ///< the rectangle, pixels
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;  ///< pixels (RoundedRect)
    float outlineWidth = 0;  ///< pixels; 0: none (shapes and text)
    Color outlineColor{0, 0, 0, 1};
    float rotationDegrees = 0;  ///< about the rectangle's centre (shapes and icons)
    UiIcon icon = UiIcon::None;
    std::string text;     ///< UTF-8
    float fontSize = 32;  ///< pixels
    UiAlign alignX = UiAlign::Centre, alignY = UiAlign::Centre;
    bool shadow = false;   ///< a soft drop shadow under text or shapes
    unsigned texture = 0;  ///< GL texture name (Texture)
    bool clip = false;     ///< clip to clipMin..clipMax (scroll views)
    Vec2 clipMin, clipMax;
};

class UiDrawList : public System {
public:
    static UiDrawList& Of(Scene& scene) {
        if (auto* list = scene.GetSystem<UiDrawList>()) return *list;
        return scene.AddSystem<UiDrawList>();
    }

    std::vector<UiDrawCommand> commands;
};

}  // namespace platform
