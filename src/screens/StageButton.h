#pragma once
// One stage's button on the stage select. Its own clickable button (interactable only while the stage
// is unlocked) plays the stage; the locked overlay over it tells which stage to clear first. When the
// stage select opens, the button of the first stage not yet cleared marks itself. Main thread.

#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Button;
class Object;
class Text;
}  // namespace platform

namespace game {

class StageButton : public platform::Component {
public:
    static constexpr double kMessageSeconds = 1.5;  ///< real time the locked message stays up

    int level = 0;                            ///< 1-based stage Play starts (loading routine)
    platform::Text* levelText = nullptr;      ///< shows the stage number (template)
    int unlockedLevel = 0;                    ///< the same number, for the mark and the message
    platform::Button* locked = nullptr;       ///< the locked overlay (template)
    platform::Object* allStar = nullptr;      ///< the stage's row of stars (template)
    platform::Object* selectPanel = nullptr;  ///< the mark of the next stage to play (template)

    void Start() override;
    /// Marks this button when its stage is the next one to clear.
    void OnEnable() override;

    void Play();
    void Locked();
    /// Hides the locked message after kMessageSeconds of real time.
    platform::Routine LockedStage();
};

}  // namespace game
