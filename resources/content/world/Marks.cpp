/*
 * Puts flat badges together from simple meshes and, late in the frame, shows the ones that match a
 * preview's look or a seat's colour. A preview borrows its badge from the scene's shelf while it
 * shows and hands it back afterwards; a seat keeps the badges it has built and only switches them
 * on and off. Badges come out of building, taking and stocking hidden, so the caller switches them
 * on. The shelf finds a badge by its kind and exact diameter, so both must be the same on return
 * as on taking.
 */
#include "content/world/Marks.h"

#include <cmath>
#include <numbers>

#include "content/world/Shapes.h"
#include "pieces/ObjectRayCast.h"
#include "platform/render/Material.h"
#include "platform/render/MeshData.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

platform::Material Flat(Color c) {
    platform::Material m({{std::string(platform::Material::kColor), c}});
    m.unlit = true;
    return m;
}

// A stroke from (x0, z0) to (x1, z1) in units of the badge's radius.
void Stroke(Object& badge, float r, float x0, float z0, float x1, float z1) {
    const float dx = (x1 - x0) * r, dz = (z1 - z0) * r;
    const float length = std::hypot(dx, dz) + 0.16f * r;  // round-ish ends overlap at a joint
    // atan2 measures from x towards z, while a positive yaw turns x towards -z, hence the minus
    // below. The cross's second stroke has dz = -dx, so it measures -45 degrees and is turned by
    // +45.
    const float degrees = std::atan2(dz, dx) * 180.0f / std::numbers::pi_v<float>;
    AddPart(badge, "Stroke", MeshKind::RoundedBox, {length, 0.03f, 0.17f * r},
            {(x0 + x1) * 0.5f * r, 0.05f, (z0 + z1) * 0.5f * r}, Flat(Rgb(255, 255, 255)), {0, -degrees, 0},
            0.012f);
}

Color DiscColour(MarkKind kind) {
    switch (kind) {
        case MarkKind::Fits:
            return Rgb(24, 120, 52);
        case MarkKind::Refused:
            return Rgb(150, 16, 28);
        case MarkKind::Waits:
            return Rgb(96, 104, 116);
        case MarkKind::Taken:
            return Rgb(120, 30, 36);
        case MarkKind::Yours:
        default:
            return Rgb(20, 92, 60);
    }
}

// The tolerance is about five steps of a 0..255 channel, enough to absorb rounding.
bool Near(float a, float b) { return std::fabs(a - b) < 0.02f; }

// Shows or hides the badge, building it the first time it is to be shown.
void Show(Object*& badge, bool on, Object* holder, MarkKind kind, const MarkPlace& place) {
    // Without a holder nothing is built and the call does nothing. `place` counts only here:
    // changing it later does not move a badge already built.
    if (on && !badge && holder) badge = &AddMark(*holder, kind, place.at, place.diameter);
    if (badge && badge->activeSelf() != on) badge->SetActive(on);
}

}  // namespace

// The parts are stacked with rising tops, so the later ones show from above instead of flickering
// in a shared plane.
Object& AddMark(Object& parent, MarkKind kind, Vec3 at, float diameter) {
    Object& badge = AddChild(parent, "Mark", at, parent.layer);
    const float r = diameter * 0.5f;
    AddPart(badge, "Rim", MeshKind::Cylinder, {diameter * 1.16f, 0.03f, diameter * 1.16f}, {},
            Flat(Rgb(255, 255, 255)));
    AddPart(badge, "Disc", MeshKind::Cylinder, {diameter, 0.05f, diameter}, {0, 0.01f, 0},
            Flat(DiscColour(kind)));
    switch (kind) {
        case MarkKind::Fits:  // a tick
            Stroke(badge, r, -0.45f, 0.02f, -0.12f, -0.3f);
            Stroke(badge, r, -0.12f, -0.3f, 0.48f, 0.36f);
            break;
        case MarkKind::Refused:  // a cross
            Stroke(badge, r, -0.42f, -0.42f, 0.42f, 0.42f);
            Stroke(badge, r, -0.42f, 0.42f, 0.42f, -0.42f);
            break;
        case MarkKind::Waits:  // an empty ring: lands, but not alone
            AddPart(badge, "Ring", MeshKind::Cylinder, {diameter * 0.62f, 0.06f, diameter * 0.62f},
                    {0, 0.02f, 0}, Flat(Rgb(255, 255, 255)));
            // Nothing is cut out: a smaller disc in the badge's own colour covers the ring's
            // middle. At diameter 0.5 that leaves a white band 0.05 wide.
            AddPart(badge, "Hole", MeshKind::Cylinder, {diameter * 0.42f, 0.07f, diameter * 0.42f},
                    {0, 0.025f, 0}, Flat(DiscColour(kind)));
            break;
        case MarkKind::Taken:  // a bar, as on a no-entry sign
            Stroke(badge, r, -0.5f, 0, 0.5f, 0);
            break;
        case MarkKind::Yours:  // a ring round a dot
            AddPart(badge, "Ring", MeshKind::Cylinder, {diameter * 0.7f, 0.06f, diameter * 0.7f},
                    {0, 0.02f, 0}, Flat(Rgb(255, 255, 255)));
            AddPart(badge, "Hole", MeshKind::Cylinder, {diameter * 0.5f, 0.07f, diameter * 0.5f},
                    {0, 0.025f, 0}, Flat(DiscColour(kind)));
            AddPart(badge, "Dot", MeshKind::Cylinder, {diameter * 0.22f, 0.08f, diameter * 0.22f},
                    {0, 0.03f, 0}, Flat(Rgb(255, 255, 255)));
            break;
    }
    badge.SetActive(false);
    return badge;
}

MarkShelf& MarkShelf::Of(platform::Scene& scene) {
    if (auto* shelf = scene.GetSystem<MarkShelf>()) return *shelf;
    return scene.AddSystem<MarkShelf>(scene);
}

// Forgets destroyed objects, so that Take neither hands out a dead badge nor builds under a dead
// home.
void MarkShelf::OnObjectDestroyed(Object& object) {
    if (&object == home_) home_ = nullptr;
    std::erase_if(kept_, [&object](const Kept& k) { return k.badge == &object; });
}

Object& MarkShelf::Take(MarkKind kind, float diameter, int layer) {
    Object* badge = nullptr;
    // Kind and diameter are built into the meshes and must match; the layer can be changed
    // afterwards. The erase invalidates `it`, so the loop has to end there.
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
        if (it->kind == kind && it->diameter == diameter) {
            badge = it->badge;
            kept_.erase(it);
            break;
        }
    if (!badge) {
        if (!home_) home_ = &scene_.CreateObject("MarkShelf");
        badge = &AddMark(*home_, kind, {}, diameter);
    }
    if (badge->layer != layer) SetLayerRecursively(*badge, layer);
    return *badge;
}

// Takes all the badges before returning any, or each Take would get the same one back. Matching
// badges already kept count too: with two on the shelf, a `count` of three builds one.
void MarkShelf::Stock(MarkKind kind, float diameter, int layer, int count) {
    std::vector<Object*> made;
    for (int i = 0; i < count; ++i) made.push_back(&Take(kind, diameter, layer));
    for (Object* badge : made) GiveBack(*badge, kind, diameter);
}

void MarkShelf::GiveBack(Object& badge, MarkKind kind, float diameter) {
    badge.SetActive(false);
    kept_.push_back({kind, diameter, &badge});
}

void GhostMark::Show(Object*& badge, bool on, MarkKind kind) {
    if (on && !badge) {
        if (!shelf_) shelf_ = &MarkShelf::Of(scene());
        badge = &shelf_->Take(kind, place.diameter, gameObject().layer);
        // Placed before it is switched on, as it still lies where its last user left it.
        Follow(*badge);
        badge->SetActive(true);
    } else if (!on && badge) {
        shelf_->GiveBack(*badge, kind, place.diameter);
        badge = nullptr;
    }
}

// The badge hangs under the shelf's object, not the figure, so it has to be given the figure's
// scale, place and turn again each frame.
void GhostMark::Follow(Object& badge) const {
    const platform::Transform& figure = transform();
    badge.transform().SetLocalScale(figure.lossyScale());
    badge.transform().SetPositionAndRotation(figure.TransformPoint(place.at), figure.rotation());
}

void GhostMark::LateUpdate() {
    if (!preview) return;
    using Look = game::ObjectRayCast::Look;
    const Look look = preview->CurrentLook();
    // The look equals at most one of the three, so at most one badge is out; with any other look
    // all go back.
    Show(fits, look == Look::Fits, MarkKind::Fits);
    Show(refused, look == Look::Blocks, MarkKind::Refused);
    Show(waits, look == Look::Waits, MarkKind::Waits);
    for (Object* badge : {fits, refused, waits})
        if (badge) Follow(*badge);
}

// LateUpdate stops while disabled, so a badge not returned here would stay visible where it was.
void GhostMark::OnDisable() {
    Show(fits, false, MarkKind::Fits);
    Show(refused, false, MarkKind::Refused);
    Show(waits, false, MarkKind::Waits);
}

void SeatMark::LateUpdate() {
    if (!tile) return;
    const Color c = tile->color();
    // The state is read back from the tile's colour: these numbers must match the colours the
    // seats are given, or the marks stop showing. Any other colour hides both.
    const bool isTaken = Near(c.r, 1) && Near(c.g, 45 / 255.0f) && Near(c.b, 45 / 255.0f);
    const bool isYours = Near(c.r, 55 / 255.0f) && Near(c.g, 1) && Near(c.b, 90 / 255.0f);
    Show(taken, isTaken, holder, MarkKind::Taken, place);
    Show(yours, isYours, holder, MarkKind::Yours, place);
}

}  // namespace content
