#pragma once
// What the platform shows around the trains, beside the rules: a short cheer as each full train leaves
// (a line of praise, a burst of confetti, a cheer, a vibration where vibration is on) and a "Rush hour!"
// banner as each train of a rush-hour stage pulls in. It sits on the train beside EventAnim and answers
// the clips' "Celebrate" and "AnnounceRushHour" events; it changes nothing that play reads. Both run on
// game time, so a pause holds them where they are. Main thread.

#include <string>
#include <vector>

#include "platform/math/Vec2.h"
#include "platform/scene/Component.h"

namespace platform {
class Object;
class RectTransform;
class Text;
}  // namespace platform

namespace game {

class TrainCheer : public platform::Component {
public:
    platform::Object* cheer = nullptr;     ///< holds the praise and the confetti; shown while it plays
    platform::Text* praise = nullptr;      ///< the line of praise
    std::vector<std::string> praiseLines;  ///< one is picked at random per departure
    std::vector<platform::RectTransform*> confetti;  ///< the flakes, children of `cheer`
    platform::Object* rushBanner = nullptr;          ///< shown as a rush-hour train arrives
    float cheerSeconds = 1.2f;                       ///< seconds a cheer shows. [Limit: > 0]
    float bannerSeconds = 1.6f;                      ///< seconds the banner shows. [Limit: > 0]
    int cheerSound = -1;                             ///< sound effect of a cheer; -1 none
    platform::Vec2 burstFrom;                        ///< where the flakes start, `cheer` units
    float burstSpeed = 1400;                         ///< fastest flake, units a second. [Limit: > 0]
    float gravity = 2400;                            ///< units a second per second, downwards

    void Awake() override;
    void Update() override;

    /// A full train leaves: praise, confetti, the cheer sound, a vibration.
    void Celebrate();
    /// A train pulls in: the banner, in a rush-hour stage only.
    void AnnounceRushHour();

    bool IsCheering() const { return cheerLeft > 0; }

private:
    struct Flake {
        platform::Vec2 velocity;
    };
    void Burst();
    void MoveFlakes(float dt);

    std::vector<Flake> flakes;
    float cheerLeft = 0;
    float bannerLeft = 0;
};

}  // namespace game
