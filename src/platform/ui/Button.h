#pragma once
// A control that calls its onClick listeners when it is clicked: pressed and released over it, with no
// drag taking the press away in between (see PointerHandlers.h), while it is interactable.

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& event) override;
};

}  // namespace platform
