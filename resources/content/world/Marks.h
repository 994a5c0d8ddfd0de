#pragma once
// Shape marks that tell the states of seats and previews apart without their colours, for players who
// do not see red and green apart: a tick on a preview that fits, a cross on one that keeps the drop off
// the train, an empty ring on one that lands on a free seat while another blocks, a bar on a seat taken
// before the train came, a ring round a dot on a seat one of your groups sits on. Each mark is a
// flat badge (a dark disc ringed in white with white strokes on it) lying level in its holder's xz
// plane; its materials are unlit and carry no "_Emission", so a ghost's look never tints them.
//
// GhostMark and SeatMark only read what the game already shows (the preview's look, the seat's colour)
// and show the matching mark late in the frame; nothing of the game reads them. A seat's badges are built
// the first time they are shown. Previews take theirs from a shelf shared by the scene and give them back
// when they stop showing them: the pieces' pool holds hundreds of previews, but only the held group's
// show a badge at a time.

#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Component.h"
#include "platform/scene/System.h"

namespace game {
class ObjectRayCast;
}
namespace platform {
class Material;
class Object;
class Scene;
}  // namespace platform

namespace content {

enum class MarkKind { Fits, Refused, Waits, Taken, Yours };

/// A badge of `kind`, `diameter` across, at `at` in `parent`'s space, lying in its xz plane.
platform::Object& AddMark(platform::Object& parent, MarkKind kind, platform::Vec3 at, float diameter);

/// Where a holder's badges go and how big they are.
struct MarkPlace {
    platform::Vec3 at{};
    float diameter = 0.5f;
};

/// Badges not shown at the moment, for any preview to take. The badges hang under an object of the
/// shelf's own, made with the first badge.
class MarkShelf : public platform::System {
public:
    explicit MarkShelf(platform::Scene& scene) : scene_(scene) {}
    /// The scene's shelf, made on first use.
    static MarkShelf& Of(platform::Scene& scene);
    /// A hidden badge of `kind`, `diameter` across, on `layer`: one given back earlier, or a new one.
    platform::Object& Take(MarkKind kind, float diameter, int layer);
    void GiveBack(platform::Object& badge, MarkKind kind, float diameter);
    /// Puts `count` new hidden badges on the shelf, so that showing them later builds nothing.
    void Stock(MarkKind kind, float diameter, int layer, int count);
    int kept() const { return static_cast<int>(kept_.size()); }

    void OnObjectDestroyed(platform::Object& object) override;

private:
    struct Kept {
        MarkKind kind;
        float diameter;
        platform::Object* badge;
    };
    platform::Scene& scene_;
    platform::Object* home_ = nullptr;
    std::vector<Kept> kept_;
};

/// On a ghost's figure: the tick while the preview fits, the cross while it blocks the drop, the empty
/// ring while it waits on a free seat, at `place` in the figure's space (the badge follows the figure
/// late in the frame). It asks the preview's look itself, so it agrees with the glow in every frame
/// whichever of the two runs first.
class GhostMark : public platform::Component {
public:
    const game::ObjectRayCast* preview = nullptr;  ///< the ghost whose look the marks show
    MarkPlace place;
    platform::Object* fits = nullptr;     ///< the tick while shown, else nullptr
    platform::Object* refused = nullptr;  ///< the cross while shown, else nullptr
    platform::Object* waits = nullptr;    ///< the empty ring while shown, else nullptr

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Show(platform::Object*& badge, bool on, MarkKind kind);
    void Follow(platform::Object& badge) const;

    MarkShelf* shelf_ = nullptr;
};

/// On a seat: the bar while the seat shows taken, the ring while it shows one of your people; both under
/// `holder` at `place`.
class SeatMark : public platform::Component {
public:
    const platform::Material* tile = nullptr;  ///< the seat's own material, coloured by its state
    platform::Object* holder = nullptr;
    MarkPlace place;
    platform::Object* taken = nullptr;  ///< built when first shown
    platform::Object* yours = nullptr;  ///< built when first shown

    void LateUpdate() override;
};

}  // namespace content
