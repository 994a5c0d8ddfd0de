#pragma once
// The main menu: Play, the settings panel, and the sound toggle whose stored value ("IsSound", 1 on by
// default) switches music and effects together; the settings panel switches them one by one. Main
// thread.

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

    /// Binds the controls, then sets the toggle from the stored setting and applies the two sound
    /// switches to the audio.
    void Start() override;
    /// Back on the menu (after the settings changed elsewhere): the toggle shows the stored setting.
    void OnEnable() override;

    /// The toggle and its pictures show the stored setting, without applying it.
    void ShowStoredSound();

    void PlayButton();
    /// `value`: true for sound on.
    void MuteSound(bool value);

private:
    void ShowSound(bool on);
    bool started = false;
};

}  // namespace game
