#pragma once
// A control that cannot act now looks dimmed, yet still takes the tap, so that its owner can say why
// (a control made not interactable would swallow the tap in silence). The owner decides each frame;
// the tap itself always checks the state as it stands. Main thread.

#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"

namespace game {

class DimmedLook : public platform::Component {
public:
    platform::Selectable* control = nullptr;  ///< the control on this object (template)

    void Awake() override;
    /// Every state of the control shows in the control's disabled colour while `dimmed`.
    void Show(bool dimmed);
    bool dimmed() const { return dimmed_; }

private:
    platform::ColorBlock own_;  ///< the control's colours, kept while it shows dimmed
    bool dimmed_ = false;
};

}  // namespace game
