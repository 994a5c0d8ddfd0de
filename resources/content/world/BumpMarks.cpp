#include "content/world/BumpMarks.h"

#include "content/world/PieceTemplate.h"
#include "content/world/Shapes.h"
#include "pieces/BumpForecast.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

// Level in its holder's xz plane, as the seats' badges lie, so the tilted camera reads it the same way.
Object& Badge(Object& parent) {
    Object& badge = AddChild(parent, "BumpMark", {}, parent.layer);
    const float d = BumpMarks::kDiameter;
    platform::Material white = Matte(Rgb(255, 255, 255));
    white.unlit = true;
    platform::Material amber = Matte(Rgb(255, 170, 20));
    amber.unlit = true;
    AddPart(badge, "Rim", MeshKind::Cylinder, {d * 1.16f, 0.03f, d * 1.16f}, {}, white);
    AddPart(badge, "Disc", MeshKind::Cylinder, {d, 0.05f, d}, {0, 0.01f, 0}, amber);
    // The "!" reads from the platform: its stroke runs towards the train, its dot nearest the player.
    AddPart(badge, "Stroke", MeshKind::Box, {d * 0.16f, 0.06f, d * 0.42f}, {0, 0.03f, d * 0.12f}, white);
    AddPart(badge, "Dot", MeshKind::Cylinder, {d * 0.17f, 0.06f, d * 0.17f}, {0, 0.03f, -d * 0.25f}, white);
    badge.SetActive(false);
    return badge;
}

}  // namespace

BumpMarks& BumpMarks::Build(platform::Scene& scene) {
    Object& root = scene.CreateObject("BumpMarks");
    root.layer = PieceTemplate::kPeopleLayer;
    auto& shown = root.AddComponent<BumpMarks>();
    for (int i = 0; i < kMarks; ++i) shown.marks.push_back(&Badge(root));
    return shown;
}

void BumpMarks::LateUpdate() {
    const game::BumpForecast* forecast = game::BumpForecast::Instance;
    const std::vector<Object*> none;
    const std::vector<Object*>& people = forecast ? forecast->current().people : none;
    for (size_t i = 0; i < marks.size(); ++i) {
        Object* mark = marks[i];
        const bool on = i < people.size();
        if (mark->activeSelf() != on) mark->SetActive(on);
        if (on) mark->transform().SetPosition(people[i]->transform().position() + Vec3{0, kOverHead, 0});
    }
}

}  // namespace content
