// Pressing a piece that is already seated, with the real pointer in the real scene: what it takes back
// with it, what it leaves alone, and when the press is ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using game::Drops;
using platform::Vec3;

const platform::Color kWhite{1, 1, 1, 1};

class TakeBackTest : public testing_support::GameFixture {
protected:
    // The fourth stage's first train wants four pieces, so three placements do not send it off, and it
    // leaves the cells used below free.
    void SetUp() override {
        GameFixture::SetUp();
        StartStage(4);
        for (int n : {1, 2, 3, 4, 22, 29, 30}) ASSERT_FALSE(Taken(Cell(n))) << n;
    }

    Drags& Spawn(int variant, Vec3 at) {
        platform::Object* piece = stages().SpawnPiece(variant, at, platform::Quat::Identity());
        EXPECT_NE(piece, nullptr);
        Step(2);
        return *piece->GetComponent<Drags>();
    }
    Drops* Cell(int n) { return gm().gridDrops[static_cast<size_t>(n - 1)]; }
    bool Taken(Drops* cell) {
        auto& taken = record().whereToDrop;
        return std::find(taken.begin(), taken.end(), cell) != taken.end();
    }
    platform::Color Colour(int n) { return Cell(n)->GetComponent<platform::MeshRenderer>()->material.color(); }
    void Place(Drags& piece, std::vector<int> cells) {
        record().whereToDropTemp.clear();
        for (int n : cells) record().whereToDropTemp.push_back(Cell(n));
        piece.Up();
        ASSERT_TRUE(piece.isPlaced);
    }
    void WaitUntilSeated() {
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
    /// A real press of the primary button on the piece's collider, as the player's finger does.
    void PressOn(Drags& piece) {
        ASSERT_TRUE(piece.col && piece.col->isActiveAndEnabled()) << "a seated piece is pressable again";
        platform::Camera* cam = platform::Camera::main(scene());
        ASSERT_NE(cam, nullptr);
        Vec3 screen = cam->WorldToScreenPoint(piece.transform().TransformPoint(piece.col->center()));
        input().InjectMouseMove({screen.x, screen.y});
        Step();
        input().InjectMouseButton(0, true);
        Step();
    }
};

TEST_F(TakeBackTest, PressOnAMiddlePlacementTakesBackItAndEveryLaterOne) {
    Drags& a = Spawn(1, {0, -0.5f, -28});
    Drags& b = Spawn(1, {5.3f, -0.5f, -23});
    Drags& c = Spawn(4, {-5.3f, -0.5f, -23});
    Place(a, {1});
    WaitUntilSeated();
    Place(b, {2});
    WaitUntilSeated();
    Vec3 bPersonAtDrop = record().lastPosChild.back();
    Place(c, {3, 4, 22});
    WaitUntilSeated();
    ASSERT_EQ(record().moved, 3);
    ASSERT_EQ(record().checkWin, 3);

    PressOn(b);

    EXPECT_EQ(record().clicked, 2);
    EXPECT_EQ(record().moved, 1);
    EXPECT_EQ(record().checkWin, 1);
    ASSERT_EQ(record().blockPlaced.size(), 1u);
    EXPECT_EQ(record().blockPlaced[0], &a.gameObject());
    EXPECT_TRUE(a.isPlaced);
    EXPECT_TRUE(Taken(Cell(1)));
    for (int n : {2, 3, 4, 22}) {
        EXPECT_FALSE(Taken(Cell(n))) << n;
        EXPECT_EQ(Colour(n), kWhite) << n;
    }
    EXPECT_EQ(gm().checkDrop, gm().hasArrived);
    EXPECT_FALSE(c.isPlaced);
    EXPECT_FALSE(c.isOnGrid);
    // B is in the hand again, its person back where it waited before the drop.
    EXPECT_FALSE(b.isPlaced);
    EXPECT_TRUE(gm().isDrag);
    EXPECT_TRUE(b.ghost[0]->activeSelf());
    EXPECT_TRUE(b.whereTo.empty());
    Vec3 person = b.child[0]->transform().position();
    EXPECT_LT(std::hypot(person.x - bPersonAtDrop.x, person.z - bPersonAtDrop.z), 0.5f);
    EXPECT_NE(b.child[0]->tag, "People");
}

TEST_F(TakeBackTest, PressWhileALaterPlacementStillWalksFreesOnlyThePressedCells) {
    Drags& a = Spawn(4, {0, -0.5f, -28});
    Place(a, {1, 2, 3});
    WaitUntilSeated();
    // The later row's first person has a short way to cell 22; the other two cross the whole train.
    Drags& c = Spawn(4, {-5.3f, -0.5f, -23});
    Place(c, {22, 29, 30});
    ASSERT_TRUE(RunUntil([this] { return record().checkWin == record().moved; }, 30));
    ASSERT_LT(gm().hasArrived, gm().checkDrop) << "the later row's others should still be walking";
    ASSERT_FALSE(gm().canUndo);
    int sent = gm().checkDrop, arrived = gm().hasArrived;
    size_t taken = record().whereToDrop.size(), placements = record().blockPlaced.size();

    PressOn(a);

    EXPECT_EQ(record().clicked, 2) << "asked for, but undo is not allowed yet";
    EXPECT_EQ(record().moved, 2);
    EXPECT_EQ(record().blockPlaced.size(), placements);
    EXPECT_EQ(gm().checkDrop, sent - 3);
    EXPECT_EQ(gm().hasArrived, arrived - 3);
    EXPECT_EQ(record().whereToDrop.size(), taken - 3);
    for (int n : {1, 2, 3}) {
        EXPECT_FALSE(Taken(Cell(n))) << n;
        EXPECT_EQ(Colour(n), kWhite) << n;
    }
    for (int n : {22, 29, 30}) EXPECT_TRUE(Taken(Cell(n))) << "the walking row keeps " << n;
    EXPECT_TRUE(c.isPlaced);
    EXPECT_FALSE(a.isPlaced);
    EXPECT_TRUE(a.whereTo.empty());
}

// The ghosts' rest spots are refreshed by this press too, but they are the caster's own business; what
// matters here is that the seated piece and the record are left alone.
TEST_F(TakeBackTest, PressWhileAFirstPersonStillWalksLeavesThePlacementAlone) {
    Drags& a = Spawn(1, {0, -0.5f, -28});
    Place(a, {1});
    WaitUntilSeated();
    Drags& c = Spawn(4, {-5.3f, -0.5f, -23});
    Place(c, {22, 29, 30});
    ASSERT_NE(record().moved, record().checkWin) << "the row's first person has only just set off";

    size_t taken = record().whereToDrop.size();
    int sent = gm().checkDrop, moved = record().moved;
    PressOn(a);

    EXPECT_TRUE(a.isPlaced);
    EXPECT_FALSE(gm().isDrag);
    EXPECT_FALSE(a.ghost[0]->activeSelf());
    EXPECT_EQ(record().moved, moved);
    EXPECT_EQ(gm().checkDrop, sent);
    EXPECT_EQ(record().whereToDrop.size(), taken);
    EXPECT_TRUE(Taken(Cell(1)));
    EXPECT_EQ(record().blockPlaced.size(), 2u);

    // The same press once the row's first person is seated does take A back: the press above did land.
    input().InjectMouseButton(0, false);
    Step();
    ASSERT_TRUE(RunUntil([this] { return record().moved == record().checkWin; }, 30));
    PressOn(a);
    EXPECT_FALSE(a.isPlaced);
    EXPECT_FALSE(Taken(Cell(1)));
}

}  // namespace
