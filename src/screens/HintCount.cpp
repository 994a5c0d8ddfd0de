/*
 * On each enable, writes the current hint total into the object's text; without a hint button the
 * total is zero, and negative totals read like zero.
 */
#include "screens/HintCount.h"

#include <string>

#include "platform/scene/Object.h"
#include "platform/ui/Text.h"
#include "screens/UIHint.h"

namespace game {

std::string HintCount::Line(int hints) {
    if (hints <= 0) return "No hints used";
    return std::to_string(hints) + (hints == 1 ? " hint used" : " hints used");
}

void HintCount::OnEnable() {
    if (auto* text = GetComponent<platform::Text>())
        text->text = Line(UIHint::Instance ? UIHint::Instance->hintsUsed : 0);
}

}  // namespace game
