#pragma once
// A ghost's cell finder: while its piece is moved, the ghost hovers at a fixed offset, casts a small
// sphere along the pointer's ray for the cell under it, tells cells when it enters and leaves them, and
// shows what a release would do: figure on the cell and green when the drop fits; red when this preview
// keeps the group off the train (off the seats, on a taken seat, on a seat another preview is over);
// its own colours while it is fine but another one blocks. The cast runs in the frame's update, the look
// late in the frame, once every preview of the group has cast, from the same check the release makes.

#include <optional>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vec3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace platform {
class Material;
class MeshRenderer;
class Object;
}  // namespace platform

namespace game {

class Drags;
class Drops;

class ObjectRayCast : public platform::Component {
public:
    static constexpr float kRadius = 0.25f;
    static constexpr float kMaxDistance = 100.0f;
    static constexpr int kPeopleLayer = 9;

    platform::Ray ray{};
    std::optional<platform::RaycastHit> hit;
    platform::Object* hitObject = nullptr;  ///< the cell last entered; cleared at every press
    bool isHit = false;
    bool isGrid = false;
    bool isPeople = false;
    std::vector<platform::MeshRenderer*> render;
    std::vector<platform::Material*> mats;
    std::vector<platform::Color> originalColor;
    std::vector<platform::Object*> children;
    std::vector<platform::Vec3> childPos;
    int layerMask = ~(1 << kPeopleLayer);  ///< every layer but the people's: -513

    /// What the preview shows, as the look and the shape marks read it.
    enum class Look {
        Plain,   ///< its own colours: the group is carried over the platform, or not held
        Fits,    ///< on its seat, green: a release places the group
        Blocks,  ///< red: this preview keeps the group off the train
        Waits,   ///< its own colours over a free seat of its own, while another preview blocks
    };

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    /// The seat this preview is over after its latest cast (free or taken), or none.
    Drops* cell() const { return isGrid ? drops : nullptr; }
    /// The look for the group's state now; Plain before the ghost has started.
    Look CurrentLook() const;

    void CheckStartPosition();
    /// Forgets the cell last entered without telling it (every press starts afresh). The cell goes with
    /// its object: a cell kept from an earlier drag would later be told to drop an entry that another
    /// ghost of this drag put on the candidate list.
    void ClearHit() {
        hitObject = nullptr;
        drops = nullptr;
    }
    void RayEnter();
    void RayExit();

private:
    void Cast();
    void HitSomething(platform::Object& object, const std::string& tag);
    void HitNoCell();
    void ShowLook();
    void ShowFigures(bool onCell);
    void Glow(const platform::Color* all);

    Drops* drops = nullptr;
    Drags* drags = nullptr;
    platform::Vec3 originalPos{};
    platform::Vec3 startPos{};
    platform::Vec3 yellowLinePos{};
    platform::Vec3 templatePos{};  ///< the ghost's place in the template, below its piece
    platform::Vec3 PlatformLinePosition() const;
};

}  // namespace game
