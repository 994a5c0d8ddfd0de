/*
 * Casts a sphere from one ghost of a piece along the pointer's direction, keeps track of the floor
 * cell it meets, and colours the ghost by how the drop would turn out. Start records the resting
 * places and colours, and CheckStartPosition picks where casts begin. While the pointer is held
 * and the piece is active, Update casts, and a change of cell runs RayExit before RayEnter so that
 * the candidate list loses the old cell as it gains the new one. LateUpdate then takes the verdict
 * on the whole piece and sets glow and figures from it.
 */
#include "pieces/ObjectRayCast.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "input/MoveAxes.h"
#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace game {

using platform::Color;
using platform::Vec3;

namespace {
const Color kRed = Color::Bytes(255, 0, 0, 0);
const Color kGreen = Color::Bytes(85, 255, 55, 0);
}  // namespace

void ObjectRayCast::Start() {
    drags = gameObject().GetComponentInParent<Drags>();
    render = gameObject().GetComponentsInChildren<platform::MeshRenderer>(true);
    mats.clear();
    for (auto* r : render) mats.push_back(&r->material);
    // Must be read before the ghost is moved below: PlatformLinePosition and startPos both build
    // on the untouched place in the formation.
    templatePos = transform().localPosition();
    startPos = {templatePos.x, 2.5f, templatePos.z};
    transform().SetLocalPosition(PlatformLinePosition());
    yellowLinePos = transform().localPosition();
    CheckStartPosition();
    for (platform::Transform* c : transform().children()) {
        children.push_back(&c->gameObject());
        childPos.push_back(c->localPosition());
    }
    originalColor.clear();
    for (platform::Material* m : mats)
        originalColor.push_back(m->HasProperty(platform::Material::kEmission)
                                    ? m->GetColor(platform::Material::kEmission)
                                    : Color{0, 0, 0, 0});
    layerMask = ~(1 << kPeopleLayer);
}

Vec3 ObjectRayCast::PlatformLinePosition() const {
    // Two units above the ghost's place in the formation, over the platform's yellow line.
    platform::Transform* parent = transform().parent();
    if (!parent) return templatePos;
    Vec3 world = parent->TransformPoint(templatePos);
    GameManager* gm = GameManager::Instance();
    float lineZ = gm && gm->standingPoint ? gm->standingPoint->transform().position().z : world.z;
    // The piece's own z drops out, so the slot it waits in does not matter: with the line at z = 4
    // and a template z of -1, the ghost stands at world z = 3.
    return parent->InverseTransformPoint({world.x, world.y + 2, lineZ + templatePos.z});
}

void ObjectRayCast::CheckStartPosition() {
    if (!drags) return;
    // The line position is taken afresh from where the piece waits now. Kept from the first press
    // only, it would put the ghosts of a piece first pressed in a back slot far beyond the train (or
    // under the floor) when the piece is pressed again from a front slot.
    if (!drags->isOnGrid) yellowLinePos = PlatformLinePosition();
    // A piece on the grid casts from above its own formation place: Cast adds 0.5 to the 2.5 here,
    // so from local height 3.
    originalPos = drags->isOnGrid ? startPos : yellowLinePos;
}

void ObjectRayCast::RayEnter() {
    if (drops) drops->Enter();
}

void ObjectRayCast::RayExit() {
    isHit = false;
    // Exit has to come before drops is cleared, or the cell would keep its candidate entry.
    if (drops) drops->Exit();
    hitObject = nullptr;
    drops = nullptr;
}

void ObjectRayCast::Update() {
    if (!drags) return;
    bool pointerDown = SteeringInputHeld(input());
    // With the pointer up no cast runs, so the last cell met stays in hitObject and drops.
    if (pointerDown && drags->isActive) Cast();
}

void ObjectRayCast::LateUpdate() {
    if (drags) ShowLook();
}

void ObjectRayCast::Cast() {
    // Set afresh before each cast, since the ray starts from the resulting world position.
    transform().SetLocalPosition(originalPos + Vec3{0, 0.5f, 0});
    ray = {transform().position(), drags->mouseRays.direction};
    auto& physics = platform::PhysicsWorld::Of(scene());
    // The people's layer is left out, so a person standing over a cell does not hide it.
    hit = physics.SphereCast(ray, kRadius, kMaxDistance, layerMask);
    if (hit) {
        isHit = true;
        HitSomething(*hit->object, hit->tag);
        return;
    }
    // Nothing below but the people's layer, perhaps: a person or prop there is "not a cell".
    hit = physics.SphereCast(ray, kRadius, kMaxDistance, 1 << kPeopleLayer);
    if (hit) {
        HitNoCell();
        return;
    }
    // Both casts missed, so the cell held until now is given up.
    if (isHit) {
        if (drops) RayExit();
        isGrid = false;
        isPeople = false;
    }
}

void ObjectRayCast::HitSomething(platform::Object& object, const std::string& tag) {
    if (tag != "Grid") {
        HitNoCell();
        return;
    }
    isGrid = true;
    // Enter is called only when the cell changes; staying on one cell adds no further entries.
    if (hitObject != &object) {
        if (hitObject) RayExit();
        // RayExit has just cleared the flag, although this cast did hit.
        isHit = true;
        hitObject = &object;
        drops = object.GetComponent<Drops>();
        RayEnter();
    }
    MouseStatus* record = MouseStatus::Instance;
    // Looked up again at every cast, even on the same cell, because the list can change in
    // between.
    isPeople =
        record && drops &&
        std::find(record->whereToDrop.begin(), record->whereToDrop.end(), drops) != record->whereToDrop.end();
}

void ObjectRayCast::HitNoCell() {
    if (hitObject) RayExit();
    hitObject = nullptr;
    isGrid = false;
    isPeople = false;
}

ObjectRayCast::Look ObjectRayCast::CurrentLook() const {
    if (!drags) return Look::Plain;
    const DropCheck check = DropCheck::Of(*drags);
    if (check.fits) return Look::Fits;
    size_t me = 0;
    while (me < drags->ghostRayCast.size() && drags->ghostRayCast[me] != this) ++me;
    // A fit is shared by the whole piece, but blocking is judged per ghost, hence the index. The
    // bound on `me` below also covers a ghost missing from the list.
    if (check.Blocks(me)) return Look::Blocks;
    return check.overTrain() && me < check.previews.size() && check.previews[me] == DropCheck::Preview::Free
               ? Look::Waits
               : Look::Plain;
}

void ObjectRayCast::ShowLook() {
    const Look look = CurrentLook();
    ShowFigures(look == Look::Fits && drops);
    // Waits and Plain both pass null, which restores the recorded colours.
    Glow(look == Look::Fits ? &kGreen : look == Look::Blocks ? &kRed : nullptr);
}

void ObjectRayCast::ShowFigures(bool onCell) {
    Vec3 cell = drops ? drops->transform().position() : Vec3{};
    for (size_t i = 0; i < children.size(); ++i) {
        if (onCell)
            children[i]->transform().SetPosition({cell.x, 0.25f, cell.z});
        else
            children[i]->transform().SetLocalPosition(childPos[i]);
    }
}

void ObjectRayCast::Glow(const Color* all) {
    for (size_t i = 0; i < mats.size(); ++i)
        mats[i]->SetColor(platform::Material::kEmission, all ? *all : originalColor[i]);
}

}  // namespace game
