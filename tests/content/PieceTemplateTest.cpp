// The twenty piece templates as the pool copies them: their people in the variant's footprint, one
// ghost per person in the same order, the hint, the origin on the last person, the box over the
// people; and, spawned into the six slots, every person standing on the navigation mesh where the game
// holds it while it waits.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "content/WorldFixture.h"
#include "content/world/Marks.h"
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
#include "platform/render/MeshRenderer.h"

namespace content_testing {
namespace {

using game::FootprintCell;
using platform::Object;
using platform::Vec3;

// Checks the templates at two levels. The first test copies each prefab straight into the scene
// and compares its children with the cells PieceFootprints gives for that variant, handing each
// person and ghost to the two Expect helpers. The second test boots the game and lets the stage
// manager spawn the same variants in batches, then measures where their people come to rest.
class PieceTemplateTest : public WorldFixture {
protected:
    // The variant is the number that ends the prefab's name, counted from 1. Each call adds
    // another copy to the scene.
    Object& Copy(int variant) {
        return *scene().Instantiate("Prefabs/Pieces/Piece_" + std::to_string(variant));
    }
};

// A failed ASSERT here returns from this helper only, so the calling test goes on to the ghost and
// the next person. The ASSERTs stand before each pointer that is used afterwards.
void ExpectPerson(Object& person, const std::string& what) {
    EXPECT_EQ(person.layer, 9) << what;
    EXPECT_NE(person.GetComponent<platform::NavAgent>(), nullptr) << what;
    auto* capsule = person.GetComponent<platform::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr) << what;
    EXPECT_TRUE(capsule->isTrigger()) << what;
    EXPECT_NE(person.GetComponent<game::ObjectHoldPosition>(), nullptr) << what;
    EXPECT_NE(person.GetComponent<game::Agent>(), nullptr) << what;
    platform::Transform* body = person.transform().Find("Body");
    ASSERT_NE(body, nullptr) << what << ": the animated parts hang on a child, the agent moves the root";
    auto* anim = body->gameObject().GetComponent<platform::Animator>();
    ASSERT_NE(anim, nullptr) << what;
    EXPECT_NE(body->gameObject().GetComponent<game::AnimTrigger>(), nullptr) << what;
    // FindState answers with an index, and a negative one means the controller has no state of
    // that name.
    for (const char* state : {"Idle", "Vibrate", "Walk", "Squeeze"})
        EXPECT_GE(anim->controller()->FindState(state), 0) << what << " has no state " << state;
}

void ExpectGhost(Object& ghost, const std::string& what) {
    EXPECT_FALSE(ghost.activeSelf()) << what;
    EXPECT_NE(ghost.GetComponent<game::ObjectRayCast>(), nullptr) << what;
    auto renderers = ghost.GetComponentsInChildren<platform::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty()) << what;
    // The figure glows with the ghost's look. Its shape marks are built when first shown (DragLook
    // shows them), above the head.
    for (auto* r : renderers) EXPECT_TRUE(r->material.HasProperty(platform::Material::kEmission)) << what;
    auto* mark = ghost.GetComponentInChildren<content::GhostMark>(true);
    ASSERT_NE(mark, nullptr) << what << " has no shape marks";
    // The marks must point at the ray caster of their own ghost; one wired to a neighbour's would
    // still pass the null check above.
    EXPECT_EQ(mark->preview, ghost.GetComponent<game::ObjectRayCast>()) << what;
    EXPECT_GT(mark->place.at.y, 1.0f) << what;
    EXPECT_GT(mark->place.diameter, 0.0f) << what;
}

TEST_F(PieceTemplateTest, PeopleStandInTheirFootprintThenGhostsInTheSameOrderThenTheHint) {
    for (int v = 1; v <= 20; ++v) {
        const std::string what = "Piece_" + std::to_string(v);
        Object& piece = Copy(v);
        std::span<const FootprintCell> cells = game::PieceFootprints::Cells(v);
        // The count fixes the child layout: people at 0 to n-1, ghosts at n to 2n-1, the hint from
        // 2n on. With three people that is 0-2, 3-5 and 6 onward.
        const size_t n = cells.size();
        auto& drags = *piece.GetComponent<game::Drags>();
        // These ASSERTs guard the indexing below. A failure ends the whole test, so later variants
        // are not looked at in that run.
        ASSERT_EQ(drags.child.size(), n) << what;
        ASSERT_EQ(drags.ghost.size(), n) << what;
        ASSERT_FALSE(drags.blink.empty()) << what;
        ASSERT_GE(piece.transform().childCount(), static_cast<int>(2 * n + 1)) << what;
        const FootprintCell last = cells.back();
        for (size_t i = 0; i < n; ++i) {
            Object& person = piece.transform().GetChild(static_cast<int>(i))->gameObject();
            Object& ghost = piece.transform().GetChild(static_cast<int>(n + i))->gameObject();
            const std::string who = what + " person " + std::to_string(i);
            EXPECT_EQ(drags.child[i], &person) << who << ": the people are the first children";
            EXPECT_EQ(drags.ghost[i], &ghost) << who << ": the ghosts follow in the same order";
            Vec3 p = person.transform().localPosition();
            // Offsets count from the last cell, 1.6 a column and 2.0 a row. A person two columns
            // before the last stands at x = -3.2, and one a row farther away (a smaller row
            // number) at z = +2.0.
            EXPECT_NEAR(p.x, (cells[i].column - last.column) * 1.6f, 1e-4f) << who;
            EXPECT_NEAR(p.z, (last.row - cells[i].row) * 2.0f, 1e-4f) << who << ": row 0 is the far side";
            Vec3 g = ghost.transform().localPosition();
            EXPECT_NEAR(g.x, p.x, 1e-4f) << who;
            EXPECT_NEAR(g.z, p.z, 1e-4f) << who;
            ExpectPerson(person, who);
            ExpectGhost(ghost, who + "'s ghost");
        }
        for (size_t i = 0; i < drags.blink.size(); ++i)
            EXPECT_EQ(drags.blink[i], &piece.transform().GetChild(static_cast<int>(2 * n + i))->gameObject())
                << what;
        Vec3 origin = drags.child.back()->transform().localPosition();
        EXPECT_NEAR(origin.x, 0, 1e-4f) << what << ": the origin is the last person";
        EXPECT_NEAR(origin.z, 0, 1e-4f) << what << ": the origin is the last person";

        auto* box = piece.GetComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << what;
        EXPECT_FALSE(box->isTrigger()) << what << ": the pointer presses the piece's box";
        EXPECT_EQ(piece.layer, 9) << what;
        for (Object* person : drags.child) {
            // The centre and the people are both in the piece's local space. Only the point each
            // person stands on is compared, not the width of the body, and height is left out.
            Vec3 d = person->transform().localPosition() - box->center();
            EXPECT_LE(std::fabs(d.x), box->size().x * 0.5f) << what << ": the box covers every person";
            EXPECT_LE(std::fabs(d.z), box->size().z * 0.5f) << what << ": the box covers every person";
        }
    }
}

// Variants go through in batches of one per slot. With six slots the batches start at 1, 7, 13 and
// 19, and the last fills only two slots, which is why both inner loops also stop at 20.
TEST_F(PieceTemplateTest, SpawnedPeopleWaitOnTheNavigationMeshAtTheirSlots) {
    Boot();
    gm().isGameplay = true;  // while play is open the people are held at their waiting spots
    for (int first = 1; first <= 20; first += game::StageManager::kSlots) {
        // The last batch is cleared before its slots are filled again.
        stages().DespawnPiece();
        for (int k = 0; k < game::StageManager::kSlots && first + k <= 20; ++k)
            stages().SpawnAndSlide(k, first + k);
        // Time for the slide to end and the people to settle before they are measured.
        RunSeconds(1.5);
        for (int k = 0; k < game::StageManager::kSlots && first + k <= 20; ++k) {
            // The list is indexed by slot, not by variant number.
            Object& piece = *stages().pieceList[static_cast<size_t>(k)];
            const Vec3 slot = stages().piecePos[static_cast<size_t>(k)];
            for (Object* person : PeopleOf(piece)) {
                const std::string who = piece.name + " " + person->name + " in slot " + std::to_string(k);
                auto* agent = person->GetComponent<platform::NavAgent>();
                EXPECT_TRUE(agent->isOnNavMesh()) << who;
                Vec3 spot = person->GetComponent<game::ObjectHoldPosition>()->originalLocalPos;
                Vec3 at = person->transform().position();
                // The pool's waiting spot: the slot, the person's place in the formation, 0.2 nearer.
                EXPECT_NEAR(at.x, slot.x + spot.x, 0.05f) << who;
                // A person whose place in the formation is z = 2.0 is expected 1.8 beyond the
                // slot. World position is compared with a plain sum, so this also fails if a
                // waiting piece is turned or scaled.
                EXPECT_NEAR(at.z, slot.z + spot.z - 0.2f, 0.05f) << who;
                EXPECT_NEAR(at.y, 0, 0.05f) << who << " stands on the platform";
            }
        }
    }
}

}  // namespace
}  // namespace content_testing
