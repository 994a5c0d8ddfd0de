#pragma once
// The train's cheer and rush-hour banner (game::TrainCheer): an overlay of its own under the screens,
// built on the train so the clips' events reach it, with the praise, the confetti and the banner.

#include "core/AudioManager.h"

namespace platform {
class Object;
}

namespace content {

class TrainCheerOverlay {
public:
    static constexpr int kFlakes = 48;
    static constexpr int kCheerSound = game::AudioManager::kSoftRise;  ///< the rising chime
    static constexpr int kSortOrder = -1;                              ///< under every screen, over the world

    /// Adds the overlay under the train's root and the TrainCheer that plays it to the root.
    static void Build(platform::Object& root);
};

}  // namespace content
