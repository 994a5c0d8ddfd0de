#pragma once
// The settings panel, opened from the main menu and from the pause screen: music, sound effects and
// vibration switches, each kept in the store (SavedProgress) and applied at once. The main menu's sound
// button stays in step: it is on while either sound switch is, and it switches both. Opening the panel
// shows the stored values; the back key closes it (UIManager). Main thread.

#include "platform/scene/Component.h"

namespace platform {
class Button;
class Toggle;
}  // namespace platform

namespace game {

class UISettings : public platform::Component {
public:
    platform::Toggle* music = nullptr;      ///< on: music plays (template)
    platform::Toggle* effects = nullptr;    ///< on: sound effects play (template)
    platform::Toggle* vibration = nullptr;  ///< on: the game may vibrate (template)
    platform::Button* close = nullptr;      ///< (template)

    void Start() override;
    /// Shows the stored values without applying them again.
    void OnEnable() override;

    /// Shows the panel (its own object) and hides it again; both click.
    void Open();
    void Close();

    void MusicSwitch(bool on);
    void EffectsSwitch(bool on);
    void VibrationSwitch(bool on);

private:
    void ApplySound();
};

}  // namespace game
