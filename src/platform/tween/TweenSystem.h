#pragma once
// Owns and advances the scene's tweens (see Tween.h for what a tween guarantees).

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/scene/System.h"
#include "platform/tween/Tween.h"

namespace platform {

class Object;
class Scene;

/// One running tween: its object, channel, ends, clock and completion.
struct TweenRecord {
    enum class Channel { Position, Rotation };

    Object* object = nullptr;
    unsigned long long objectId = 0;  ///< ids are never reused, so a freed object is never mistaken
    Channel channel = Channel::Position;
    bool local = false;  ///< position relative to the parent instead of the world
    Vec3 fromPosition, toPosition;
    Quat fromRotation, toRotation;
    double seconds = 0;
    double elapsed = 0;
    Ease ease = Ease::QuadraticOut;
    std::function<void()> onComplete;
    bool over = false;  ///< finished, killed or its object destroyed
};

class TweenSystem : public System {
public:
    explicit TweenSystem(Scene& scene) : scene_(scene) {}

    /// The scene's tween system, added on first use (after the animator system, which it adds too when
    /// missing, so that tweens advance after animators). Adding a system while the scene walks its
    /// systems is unsafe, so apps call this once at boot.
    static TweenSystem& Of(Scene& scene);

    /// Takes over a record, first killing the tween on the same object and channel.
    std::shared_ptr<TweenRecord> Start(TweenRecord record);
    int runningCount() const;

    void Animate() override;
    void OnObjectDestroyed(Object& object) override;

private:
    void Step(TweenRecord& t, float seconds);
    static void Write(TweenRecord& t, float eased);
    static void Land(TweenRecord& t);

    Scene& scene_;
    std::vector<std::shared_ptr<TweenRecord>> tweens_;
};

}  // namespace platform
