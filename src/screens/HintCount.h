#pragma once
// The result screen's line of how many hints the stage took, written each time the screen opens from
// the count the hint button kept (hints cost no star, so the line is all they leave on the result).

#include <string>

#include "platform/scene/Component.h"

namespace game {

class HintCount : public platform::Component {
public:
    void OnEnable() override;

    /// "No hints used", "1 hint used", "N hints used".
    static std::string Line(int hints);
};

}  // namespace game
