#pragma once
// The hint's part of the gameplay HUD: its button beside the undo button, the small ad mark on it, the
// short line of a hint without a seating, and the person outlines that a hint lays over seats.

namespace platform {
class Object;
}

namespace content::screens {

/// Builds the hint's controls under `hud` (the HUD's first child) and puts the UIHint on `root`, the
/// gameplay screen, whose activation begins each stage.
void BuildHintControls(platform::Object& root, platform::Object& hud);

}  // namespace content::screens
