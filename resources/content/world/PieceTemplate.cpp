/*
 * Turns a variant number into a group of people that can be dragged as one. Footprint cells become
 * local spots, and each spot gets a solid person, a hidden ghost and a disc of the shared hint.
 * The Drags component on the root receives pointers to these children, with the person and the
 * ghost of one spot at the same index. The hint and the collider measure the group starting from
 * its first spot, so Build must leave before them when a variant has no cells.
 */
#include "content/world/PieceTemplate.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "content/world/DragFeedback.h"
#include "content/world/FigureBuilder.h"
#include "content/world/FigureLook.h"
#include "content/world/Marks.h"
#include "content/world/Palette.h"
#include "content/world/PersonAnimation.h"
#include "content/world/Shapes.h"
#include "pieces/Agent.h"
#include "pieces/AnimTrigger.h"
#include "pieces/Drags.h"
#include "pieces/ObjectHoldPosition.h"
#include "pieces/ObjectRayCast.h"
#include "pieces/PieceFootprints.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "screens/UIManager.h"

namespace content {

using game::FootprintCell;
using platform::Color;
using platform::MeshKind;
using platform::Object;
using platform::Vec3;

namespace {

Object& Child(Object& parent, std::string name, Vec3 local) {
    return AddChild(parent, std::move(name), local, PieceTemplate::kPeopleLayer);
}

Object& MakePerson(Object& piece, int index, Vec3 spot, const FigureStyle& style) {
    Object& person = Child(piece, "Person" + std::to_string(index + 1), spot);
    auto& agent = person.AddComponent<platform::NavAgent>();
    agent.SetRadius(PieceTemplate::kAgentRadius);
    agent.SetHeight(1.5f);
    agent.SetStoppingDistance(PieceTemplate::kStoppingDistance);
    agent.yieldWhenStopped = true;
    // The capsule reaches from the feet to 1.4 up. It is wider than the agent, so two people's
    // triggers meet at 0.5 apart, before their agent radii would at 0.4.
    auto& trigger = person.AddComponent<platform::CapsuleCollider>();
    trigger.SetTrigger(true);
    trigger.SetCenter({0, 0.7f, 0});
    trigger.SetRadius(PieceTemplate::kTriggerRadius);
    trigger.SetHeight(1.4f);
    trigger.groupContacts = false;  // a person never bumps into its own piece or group
    // The pool puts people back at this spot before the piece has ever started, so it is set here too.
    person.AddComponent<game::ObjectHoldPosition>().originalLocalPos = {spot.x, PieceTemplate::kPersonLocalY,
                                                                        spot.z};
    person.AddComponent<game::Agent>();
    person.AddComponent<platform::BlobShadow>().radius = 0.36f;
    person.AddComponent<FigureLook>().style = style;

    Object& body = Child(person, "Body", {});
    body.AddComponent<platform::Animator>(PersonAnimation::Controller());
    body.AddComponent<game::AnimTrigger>();
    FigureBuilder::Build(body, style, FigureBuilder::Finish::Solid);
    return person;
}

Object& MakeGhost(Object& piece, int index, Vec3 spot, const FigureStyle& style) {
    Object& ghost = Child(piece, "Ghost" + std::to_string(index + 1), spot);
    auto& caster = ghost.AddComponent<game::ObjectRayCast>();
    // The figure is the ghost's one child: the ray caster moves it onto the seat it found.
    Object& figure = Child(ghost, "Figure", {});
    FigureBuilder::Build(figure, style, FigureBuilder::Finish::Ghost);
    // A tick, a cross or a ring over the head tells the looks apart by shape as well as by glow.
    auto& mark = figure.AddComponent<GhostMark>();
    // The mark sits on the figure and not on the ghost, so it stays over the head when the ray
    // caster moves the figure.
    mark.preview = &caster;
    mark.place = {{0, PieceTemplate::kMarkHeight, 0}, PieceTemplate::kMarkDiameter};
    ghost.SetActive(false);
    return ghost;
}

std::shared_ptr<const platform::AnimatorController> HintController() {
    static const auto controller = [] {
        auto clip = std::make_shared<platform::AnimationClip>("Beckon", 1.2f, true);
        // The path is relative to the animator's object, so the moving child must be called
        // "Arrow". First and last keys are equal, which lets the loop restart without a jump.
        clip->AddPositionKeys("Arrow", {{0, {0, 0, 0}}, {0.6f, {0, 0, 0.35f}}, {1.2f, {0, 0, 0}}});
        auto c = std::make_shared<platform::AnimatorController>();
        c->AddState({"Beckon", clip});
        return std::shared_ptr<const platform::AnimatorController>(c);
    }();
    return controller;
}

// Soft footprints under the people and a chevron beckoning towards the train. A footprint is a seat's
// width less a little (1.0 across): a three-wide group in a side slot keeps its outer ones on a 9:16
// screen.
Object& MakeHint(Object& piece, const std::vector<Vec3>& spots, Color colour) {
    Object& hint = Child(piece, "Hint", {});
    Color tint{colour.r, colour.g, colour.b, 0.42f};
    Color glow = Shade(colour, -0.55f);
    float minX = spots[0].x, maxX = spots[0].x, maxZ = spots[0].z;
    for (size_t i = 0; i < spots.size(); ++i) {
        Vec3 s = spots[i];
        AddPart(hint, "Spot" + std::to_string(i + 1), MeshKind::Cylinder, {1.0f, 0.02f, 1.0f},
                {s.x, PieceTemplate::kPersonLocalY + 0.02f, s.z - 0.2f}, Glowing(tint, glow));
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        maxZ = std::max(maxZ, s.z);
    }
    // The base holds the chevron's place and the clip moves only the child under it; keyed
    // directly, the chevron would be pulled to the hint's origin. For people at x -1.6 and 0, both
    // at z 0, the base stands at x -0.8, z 1.1.
    Object& base =
        Child(hint, "ArrowBase", {(minX + maxX) * 0.5f, PieceTemplate::kPersonLocalY + 0.03f, maxZ + 1.1f});
    Object& arrow = Child(base, "Arrow", {});
    Color arrowColour = Shade(colour, 0.35f);
    // Opposite turns of 40 degrees bring the inner ends of the two bars together on the +z side,
    // so the chevron points towards the train.
    for (float side : {-1.0f, 1.0f})
        AddPart(arrow, side < 0 ? "Left" : "Right", MeshKind::RoundedBox, {0.75f, 0.04f, 0.2f},
                {side * 0.24f, 0, 0}, Glowing(arrowColour, Shade(colour, -0.4f)), {0, side * 40.0f, 0},
                0.02f);
    base.AddComponent<platform::Animator>(HintController());
    return hint;
}

// Expects at least one spot. The margins are added to the spread of the spots: one person gives a
// box 1.3 wide and 1.5 deep, two side by side 2.9 wide. In height it spans -0.1 to 1.9 in the
// piece's space.
void FitCollider(Object& piece, const std::vector<Vec3>& spots) {
    float minX = spots[0].x, maxX = minX, minZ = spots[0].z, maxZ = minZ;
    for (Vec3 s : spots) {
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minZ = std::min(minZ, s.z), maxZ = std::max(maxZ, s.z);
    }
    // From a waiting piece (0.5 below its people) to a placed one (0.1 above the seat floor).
    auto& box = piece.AddComponent<platform::BoxCollider>();
    box.SetCenter({(minX + maxX) * 0.5f, 0.9f, (minZ + maxZ) * 0.5f - 0.1f});
    box.SetSize({maxX - minX + 1.3f, 2.0f, maxZ - minZ + 1.5f});
}

}  // namespace

// Measures from the last cell, which therefore lands on x 0, z 0. The row difference is reversed
// because lower rows lie at larger z: with the last cell at column 2, row 1, the cell at column 0,
// row 0 stands at x -3.2, z 2.0.
Vec3 PieceTemplate::LocalSpot(const FootprintCell& cell, const FootprintCell& last) {
    return {(cell.column - last.column) * kSeatPitchX, kPersonLocalY, (last.row - cell.row) * kSeatPitchZ};
}

void PieceTemplate::Build(Object& root, int variant) {
    std::span<const FootprintCell> cells = game::PieceFootprints::Cells(variant);
    // Leaves the root untouched, and guards cells.back() and the helpers that read the first spot.
    if (cells.empty()) return;
    root.layer = kPeopleLayer;
    std::vector<Vec3> spots;
    for (const FootprintCell& c : cells) spots.push_back(LocalSpot(c, cells.back()));

    auto& drags = root.AddComponent<game::Drags>();
    for (size_t i = 0; i < spots.size(); ++i)
        drags.child.push_back(&MakePerson(root, static_cast<int>(i), spots[i],
                                          Palette::PersonStyle(variant, static_cast<int>(i))));
    // A second loop, so that all the people come before the first ghost among the children. The
    // same variant and index give the ghost its person's style.
    for (size_t i = 0; i < spots.size(); ++i)
        drags.ghost.push_back(&MakeGhost(root, static_cast<int>(i), spots[i],
                                         Palette::PersonStyle(variant, static_cast<int>(i))));
    drags.blink.push_back(&MakeHint(root, spots, Palette::PieceColour(variant)));
    // Captures nothing and looks up the feedback and the UI when a drop is refused; either may be
    // absent, and the other still gets its call.
    drags.refused = [](game::Drags& group) {
        if (DragFeedback* feedback = DragFeedback::Of(group.scene())) feedback->Refused(group);
        if (game::UIManager* ui = game::UIManager::Instance()) ui->DropRefused();
    };
    FitCollider(root, spots);
}

}  // namespace content
