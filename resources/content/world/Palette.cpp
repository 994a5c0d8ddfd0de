#include "content/world/Palette.h"

#include <array>

#include "content/world/Shapes.h"
#include "pieces/PieceFootprints.h"

namespace content {

using platform::Color;

namespace {

const std::array<Color, Palette::kPieceColours> kClothes = {
    Rgb(255, 196, 48),   // sunflower
    Rgb(255, 140, 54),   // tangerine
    Rgb(255, 122, 178),  // bubble-gum pink
    Rgb(158, 112, 242),  // violet
    Rgb(84, 170, 255),   // sky blue
    Rgb(32, 190, 182),   // teal
    Rgb(150, 212, 60),   // lime
    Rgb(104, 222, 168),  // mint
    Rgb(64, 98, 222),    // royal blue
    Rgb(158, 102, 66),   // cocoa
};

const std::array<Color, 5> kSkin = {Rgb(255, 219, 186), Rgb(241, 194, 150), Rgb(214, 158, 112),
                                    Rgb(168, 114, 78), Rgb(120, 80, 56)};
const std::array<Color, 5> kHair = {Rgb(70, 46, 32), Rgb(28, 24, 26), Rgb(224, 176, 92), Rgb(150, 74, 40),
                                    Rgb(96, 62, 44)};

}  // namespace

// Each variant looks its own: a hue of ten, worn plain by the first ten and in a deeper tone with a hat
// by the second ten. A variant past those would wear another's look: it needs a look of its own first.
static_assert(game::PieceFootprints::kLastVariant <= 2 * Palette::kPieceColours,
              "every piece variant needs a colour and hat of its own; add a look for the new ones");

Color Palette::PieceColour(int variant) {
    // The second ten take the hues half way round the list, a deeper tone and hats: a variant and the
    // one ten after it (often seen together) never share a hue.
    bool second = variant > kPieceColours;
    int i =
        ((variant - 1 + (second ? kPieceColours / 2 : 0)) % kPieceColours + kPieceColours) % kPieceColours;
    Color c = kClothes[static_cast<size_t>(i)];
    return second ? Shade(c, -0.2f) : c;
}

FigureStyle Palette::PersonStyle(int variant, int index) {
    FigureStyle s;
    s.clothes = PieceColour(variant);
    s.skin = Skin(variant * 3 + index);
    s.hair = Hair(variant + index * 2);
    s.hat = variant > kPieceColours;
    // From the high camera a hat is most of what shows of a person: it keeps the group's colour.
    s.accent = Shade(s.clothes, -0.25f);
    // A little variety inside a group: every other person a touch taller.
    s.height = index % 2 == 0 ? 1.0f : 1.06f;
    return s;
}

Color Palette::Skin(int i) { return kSkin[static_cast<size_t>(((i % 5) + 5) % 5)]; }
Color Palette::Hair(int i) { return kHair[static_cast<size_t>(((i % 5) + 5) % 5)]; }

Color Palette::TrainBody() { return Rgb(252, 249, 240); }
Color Palette::TrainStripe() { return Rgb(26, 170, 168); }
Color Palette::TrainDoor() { return Rgb(255, 204, 70); }
Color Palette::TrainFloor() { return Rgb(226, 196, 150); }
Color Palette::Glass() { return Rgb(168, 222, 246); }
Color Palette::PlatformStone() { return Rgb(238, 222, 196); }
Color Palette::PlatformStoneAlt() { return Rgb(232, 214, 186); }
Color Palette::SafetyYellow() { return Rgb(255, 206, 36); }
Color Palette::SeatPanel() { return Rgb(88, 128, 150); }
Color Palette::Grass() { return Rgb(132, 196, 96); }
Color Palette::Leaf(int i) {
    static const std::array<Color, 3> leaves = {Rgb(86, 170, 84), Rgb(108, 188, 92), Rgb(70, 150, 82)};
    return leaves[static_cast<size_t>(((i % 3) + 3) % 3)];
}
Color Palette::Sky() { return Rgb(160, 214, 240); }
Color Palette::SideBar() { return Rgb(22, 84, 88); }

}  // namespace content
