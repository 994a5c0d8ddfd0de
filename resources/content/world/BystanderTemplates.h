#pragma once
// The bystanders "Prefabs/People/Bystander_A" ... "Bystander_D": other passengers who already sit on
// the seats a train arrives with taken. Each has its own build and quieter colours than the pieces, is
// tagged "People" on layer 9, and carries a trigger capsule, so a walking person who brushes one bumps.

#include <string>
#include <vector>

namespace platform {
class Object;
}

namespace content {

struct FigureStyle;

class BystanderTemplates {
public:
    static constexpr int kLayer = 9;
    static constexpr float kTriggerRadius = 0.28f;  ///< trigger capsule of every bystander

    /// The template paths, in the order the bystander pool copies them.
    static std::vector<std::string> Paths();
    /// The style of bystander template `index` (0-based, as in Paths).
    static FigureStyle Style(int index);
    static void Build(platform::Object& root, int index);
};

}  // namespace content
