#pragma once
// A ghost's cell finder: while its piece is moved, the ghost hovers at a fixed offset, casts a small
// sphere along the pointer's ray for the cell under it, tells cells when it enters and leaves them, and
// shows what a release would do (figure on the cell and green: accepted; red: over a taken cell).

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

    void Start() override;
    void Update() override;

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
    void Look();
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
