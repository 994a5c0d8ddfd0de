#pragma once
// The colours of the world, in one place so the scene reads as one picture: ten cheerful clothes
// colours for the pieces (none of them the red of a taken seat or the green of a placed one), skin and
// hair tones, and the station's own colours.

#include "content/world/FigureStyle.h"
#include "platform/render/Camera.h"  // Color

namespace content {

struct Palette {
    static constexpr int kPieceColours = 10;

    /// Clothes colour of piece variant 1..20: ten hues; variants 11..20 wear them in a deeper tone,
    /// shifted five along, with hats of the same colour.
    static platform::Color PieceColour(int variant);
    /// The style of person `index` (0-based, in formation order) of piece variant `variant`.
    static FigureStyle PersonStyle(int variant, int index);
    /// A skin and a hair tone, cycling through friendly mixes.
    static platform::Color Skin(int i);
    static platform::Color Hair(int i);

    // Station colours.
    static platform::Color TrainBody();
    static platform::Color TrainStripe();
    static platform::Color TrainDoor();
    static platform::Color TrainFloor();
    static platform::Color Glass();
    static platform::Color PlatformStone();
    static platform::Color PlatformStoneAlt();
    static platform::Color SafetyYellow();
    static platform::Color SeatPanel();
    static platform::Color Grass();
    static platform::Color Leaf(int i);
    static platform::Color Sky();
    /// Beside the game in a window wider than the portrait screen: the train's deep teal, edged with
    /// the platform's safety yellow.
    static platform::Color SideBar();
};

}  // namespace content
