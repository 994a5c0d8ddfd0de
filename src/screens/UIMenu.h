#pragma once
// The main menu: Play, and the sound toggle whose stored value ("IsSound", 1 on by default) reaches the
// audio sources only through the toggle's value-changed event. Main thread.

#include "platform/scene/Component.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"

namespace platform {
class Button;
class Toggle;
class UiImage;
}  // namespace platform

namespace game {

class UIMenu : public platform::Component {
public:
    platform::Button* playButton = nullptr;   ///< (template)
    platform::Toggle* soundToggle = nullptr;  ///< on: sound on (template)
    platform::Sprite soundOn;                 ///< the sound image's picture while sound is on
    platform::Sprite soundOff;
    platform::SpriteState soundOnX;  ///< the toggle's state sprites while sound is on
    platform::SpriteState soundOffX;
    platform::UiImage* sound = nullptr;  ///< the image that shows the setting (template)

    /// Binds the controls, then sets the toggle from the stored setting.
    void Start() override;

    void PlayButton();
    /// `value`: true for sound on.
    void MuteSound(bool value);

private:
    void ShowSound(bool on);
};

}  // namespace game
