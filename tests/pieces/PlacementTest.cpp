// Dropping pieces on the seats in the real scene: what a release accepts, who walks where, what the
// record holds, and what undo takes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using game::Drops;
using platform::Vec3;

// Plays on stage 1 in the real scene. Tests skip the pointer: they fill the record's candidate
// list by hand and call the piece's release handler, so what is checked is the release itself and
// not the casting that normally finds the seats.
class PlacementTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartStage(1);
    }

    /// A fresh three-person row (variant 4) at slot 5, as the pool hands it out.
    Drags& SpawnRowOfThree() {
        platform::Object* piece = stages().SpawnPiece(4, {5.3f, -0.5f, -10}, platform::Quat::Identity());
        EXPECT_NE(piece, nullptr);
        Step(2);
        return *piece->GetComponent<Drags>();
    }
    // Cells are numbered from 1 but stored from 0, so cell 12 is gridDrops[11].
    Drops* Cell(int n) { return gm().gridDrops[static_cast<size_t>(n - 1)]; }
    // The record's list of taken cells also holds the seats bystanders had from the start, so a
    // cell can be taken before any piece is dropped.
    bool Taken(Drops* cell) {
        auto& taken = record().whereToDrop;
        return std::find(taken.begin(), taken.end(), cell) != taken.end();
    }
    /// Seats the piece on the given cells as a release over them does.
    void Place(Drags& piece, std::vector<int> cells) {
        // Candidates left by an earlier release would count towards this one, so the list is
        // emptied first. Order and duplicates are passed on as given, which the tests rely on.
        record().whereToDropTemp.clear();
        for (int n : cells) record().whereToDropTemp.push_back(Cell(n));
        piece.Up();
    }
    // Equal counters mean that everyone sent has arrived. They are also equal before anyone is
    // sent, and undo must be open again too, so both conditions are awaited.
    void WaitUntilSeated() {
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
};

TEST_F(PlacementTest, CandidatesAreSortedByCellAndEachPersonWalksToItsOwn) {
    // The first stage's first train leaves cells 3, 12 and 13 free.
    for (int n : {3, 12, 13}) ASSERT_FALSE(Taken(Cell(n))) << n;
    Drags& piece = SpawnRowOfThree();
    int sentBefore = gm().checkDrop;
    // Given in descending order on purpose: the whereTo checks below can only pass if the release
    // sorts the cells to 3, 12, 13.
    Place(piece, {13, 12, 3});

    ASSERT_TRUE(piece.isPlaced);
    EXPECT_EQ(gm().checkDrop, sentBefore + 3);
    EXPECT_EQ(record().placed.back(), 3);
    ASSERT_EQ(piece.whereTo.size(), 3u);
    EXPECT_EQ(piece.whereTo[0], Cell(3));
    EXPECT_EQ(piece.whereTo[1], Cell(12));
    EXPECT_EQ(piece.whereTo[2], Cell(13));
    // The piece itself comes to rest on the last cell after sorting, here 13, although 13 was
    // passed first.
    EXPECT_NEAR((piece.transform().position() - Cell(13)->transform().position()).Length(), 0, 1e-4);
    EXPECT_FALSE(gm().canUndo) << "people are walking";
    for (int n : {3, 12, 13}) {
        EXPECT_TRUE(Taken(Cell(n)));
        auto colour = Cell(n)->GetComponent<platform::MeshRenderer>()->material.color();
        EXPECT_EQ(colour, platform::Color::Bytes(55, 255, 90)) << n;
    }
    WaitUntilSeated();
    for (size_t i = 0; i < 3; ++i) {
        // Only x and z are compared, since a person and a seat may differ in height.
        Vec3 at = piece.child[i]->transform().position(), seat = piece.whereTo[i]->transform().position();
        EXPECT_LT(std::hypot(at.x - seat.x, at.z - seat.z), 0.35f) << "person " << i;
        EXPECT_EQ(piece.child[i]->tag, "People");
    }
    EXPECT_EQ(record().checkWin, 1) << "only the first person of a placement counts";
}

TEST_F(PlacementTest, ReleasesWithTooFewSeatsAreSentHome) {
    struct Case {
        const char* what;
        std::vector<int> cells;
    };
    for (const Case& c :
         {Case{"no candidate at all (press and release without a drag)", {}},
          Case{"one ghost over the platform", {12, 13}}, Case{"two ghosts over one seat", {12, 12, 13}},
          // The placement would give a person a seat that no preview shows.
          Case{"more seats than people", {12, 13, 14, 3}}}) {
        Drags& piece = SpawnRowOfThree();
        int sentBefore = gm().checkDrop;
        Place(piece, c.cells);
        EXPECT_FALSE(piece.isPlaced) << c.what;
        EXPECT_FALSE(piece.isOnGrid) << c.what;
        EXPECT_NEAR((piece.transform().position() - piece.originalPosition).Length(), 0, 1e-4) << c.what;
        EXPECT_TRUE(record().whereToDropTemp.empty()) << c.what;
        EXPECT_EQ(gm().checkDrop, sentBefore) << c.what;
        // Clears the row away so that the next case spawns its own.
        stages().DespawnPiece(4);
    }
}

TEST_F(PlacementTest, UndoTakesBackExactlyTheNewestPlacement) {
    Drags& first = SpawnRowOfThree();
    Place(first, {12, 13, 3});
    WaitUntilSeated();
    platform::Object* one = stages().SpawnPiece(1, {-5.3f, -0.5f, -10}, platform::Quat::Identity());
    Step(2);
    Drags& second = *one->GetComponent<Drags>();
    // Cell 14 is free on this train as well.
    ASSERT_FALSE(Taken(Cell(14)));
    Place(second, {14});
    // Undo does nothing while people walk, so both placements must be settled before it is called.
    WaitUntilSeated();

    // Taken with both pieces seated. The newest holds one person, so the counts below drop by one;
    // undoing the row instead would lower checkDrop by three.
    size_t taken = record().whereToDrop.size(), positions = record().lastPosChild.size();
    int sent = gm().checkDrop, arrived = gm().hasArrived, moved = record().moved;
    gm().Undo();
    EXPECT_EQ(record().whereToDrop.size(), taken - 1);
    EXPECT_FALSE(Taken(Cell(14)));
    EXPECT_EQ(Cell(14)->GetComponent<platform::MeshRenderer>()->material.color(),
              (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(record().lastPosChild.size(), positions - 1);
    EXPECT_EQ(record().blockPlaced.back(), &first.gameObject());
    EXPECT_EQ(record().placed.back(), 3);
    EXPECT_EQ(gm().checkDrop, sent - 1);
    EXPECT_EQ(gm().hasArrived, arrived - 1);
    EXPECT_EQ(record().moved, moved - 1);
    EXPECT_EQ(record().checkWin, record().moved);
    EXPECT_FALSE(second.isPlaced);
    // The collider must be on again, or the returned piece could not be pressed.
    EXPECT_TRUE(second.col->isActiveAndEnabled());
    EXPECT_TRUE(Taken(Cell(12)) && Taken(Cell(13)) && Taken(Cell(3))) << "the first placement stands";
}

TEST_F(PlacementTest, UndoWhilePeopleWalkChangesNothing) {
    Drags& piece = SpawnRowOfThree();
    Place(piece, {12, 13, 3});
    // Read after the drop and without waiting, so it includes the row's three seats while its
    // people are still on their way. An undo that went through would shrink it.
    size_t taken = record().whereToDrop.size();
    gm().Undo();
    EXPECT_TRUE(piece.isPlaced);
    EXPECT_EQ(record().whereToDrop.size(), taken);
}

}  // namespace
