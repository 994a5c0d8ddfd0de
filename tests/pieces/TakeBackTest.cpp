// Pressing a piece that is already seated, with the real pointer in the real scene: what it takes back
// with it, what it leaves alone, when the press is ignored, and how play goes on after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "input/VirtualJoystick.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PlacementSolver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageDoor1.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using game::Drops;
using platform::Vec3;

const platform::Color kWhite{1, 1, 1, 1};

class TakeBackTest : public testing_support::GameFixture {
protected:
    static constexpr int kCellsUsed[] = {1, 2, 3, 4, 22, 29, 30};
    // The first ordinary stage whose first train wants four pieces or more, so three placements do not
    // send it off, and leaves the cells used below free.
    void SetUp() override {
        GameFixture::SetUp();
        const game::Json& data = *game::Json::Instance;
        for (size_t k = 0; k < data.stageDoor1.size() && stage == 0; ++k) {
            const game::StageDoor1& train = data.stageDoor1[k];
            auto free = [&](int n) {
                const auto& row = n <= 10 ? train.isPlaced1 : n <= 20 ? train.isPlaced2 : train.isPlaced3;
                return row[static_cast<size_t>((n - 1) % 10)] != 0;
            };
            if (data.stageMain[k].rushHour == 0 && train.LimitPlace >= 4 &&
                std::ranges::all_of(kCellsUsed, free))
                stage = static_cast<int>(k) + 1;
        }
        ASSERT_NE(stage, 0) << "no stage leaves the cells these tests use free";
        StartStage(stage);
        for (int n : kCellsUsed) ASSERT_FALSE(Taken(Cell(n))) << n;
    }
    int stage = 0;  ///< the stage played, as shown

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
    platform::Color Colour(int n) {
        return Cell(n)->GetComponent<platform::MeshRenderer>()->material.color();
    }
    void Place(Drags& piece, std::vector<int> cells) {
        record().whereToDropTemp.clear();
        for (int n : cells) record().whereToDropTemp.push_back(Cell(n));
        piece.Up();
        ASSERT_TRUE(piece.isPlaced);
    }
    void WaitUntilSeated() {
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
    /// What the record and the counters hold: a press that is ignored leaves every part of it alone.
    struct Snapshot {
        std::vector<Drops*> taken;
        std::vector<platform::Object*> placements;
        std::vector<int> people;
        size_t positions;
        int moved, checkWin, pieceMoved, checkDrop, hasArrived;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        auto& r = record();
        return {r.whereToDrop, r.blockPlaced, r.placed,       r.lastPosChild.size(), r.moved,
                r.checkWin,    r.pieceMoved,  gm().checkDrop, gm().hasArrived};
    }
    void TapUndo() {
        platform::Object& undo = game::UIManager::Instance()->uiGameplay->undo->gameObject();
        platform::Vec2 at = platform::RectTransform::Of(undo).screenRect().center();
        input().InjectMouseMove(at);
        input().InjectMouseButton(0, true);
        Step();
        input().InjectMouseButton(0, false);
        Step();
    }
    /// The seats of the train's piece in slot k on a seating the solver finds for the whole train.
    std::vector<int> SeatingOf(int slot) {
        game::Json& data = *game::Json::Instance;
        std::vector<int> variants(data.piece.begin(), data.piece.begin() + data.limitPlace);
        auto seating = game::PlacementSolver(variants, game::PlacementSolver::FreeSeats(
                                                           data.isPlaced1, data.isPlaced2, data.isPlaced3))
                           .FindPlacement();
        EXPECT_TRUE(seating);
        return seating ? (*seating)[static_cast<size_t>(slot)] : std::vector<int>{};
    }
    /// Seats the current train's pieces in slot order, each with the stick's selection on it, as the
    /// joystick's releases do; the last one is left waiting (and selected) when asked.
    void SeatTheTrain(bool allButLast = false) {
        game::UIGameplay& hud = *game::UIManager::Instance()->uiGameplay;
        int n = game::Json::Instance->limitPlace - (allButLast ? 1 : 0);
        for (int k = 0; k < n; ++k) {
            platform::Object* piece = stages().pieceList[static_cast<size_t>(k)];
            hud.current =
                static_cast<int>(std::find(hud.pieces.begin(), hud.pieces.end(), piece) - hud.pieces.begin());
            Place(*piece->GetComponent<Drags>(), SeatingOf(k));
            WaitUntilSeated();
        }
    }
    /// A finger on the HUD's stick, as a phone feeds it: its first finger is also its mouse.
    void PressTheStick() {
        auto* stick =
            game::UIManager::Instance()->inGameMenu->GetComponentInChildren<game::VirtualJoystick>(true);
        ASSERT_NE(stick, nullptr);
        stickAt = stick->Stick->GetComponent<platform::RectTransform>()->pivotScreenPosition();
        input().InjectTouchDown(0, stickAt);
        input().InjectMouseMove(stickAt);
        input().InjectMouseButton(0, true);
        Step(3);
        ASSERT_TRUE(stick->pressed());
    }
    void LiftFromTheStick() {
        input().InjectTouchUp(0, stickAt);
        input().InjectMouseButton(0, false);
        Step(2);
    }
    platform::Vec2 stickAt;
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

// A press that could only free the pressed group's cells, not undo its placement, would leave the group
// counted and recorded with its cells gone: the record would then disagree with the seats for the rest
// of the stage. The press is ignored instead, and play goes on as if it had not happened.
TEST_F(TakeBackTest, PressWhileALaterPlacementStillWalksIsIgnoredAndPlayGoesOn) {
    const size_t bystanderCells = record().whereToDrop.size();
    Drags& a = Spawn(4, {0, -0.5f, -28});
    Place(a, {1, 2, 3});
    WaitUntilSeated();
    // The later row's first person has a short way to cell 22; the other two cross the whole train.
    Drags& c = Spawn(4, {-5.3f, -0.5f, -23});
    Place(c, {22, 29, 30});
    ASSERT_TRUE(RunUntil([this] { return record().checkWin == record().moved; }, 30));
    ASSERT_LT(gm().hasArrived, gm().checkDrop) << "the later row's others should still be walking";
    ASSERT_FALSE(gm().canUndo);
    const Snapshot before = Take();

    PressOn(a);

    EXPECT_EQ(Take(), before) << "the record and the counters are as they were";
    EXPECT_TRUE(a.isPlaced);
    EXPECT_FALSE(gm().isDrag);
    EXPECT_FALSE(a.ghost[0]->activeSelf());
    for (int n : {1, 2, 3}) EXPECT_TRUE(Taken(Cell(n))) << n;
    input().InjectMouseButton(0, false);
    Step();
    WaitUntilSeated();

    // The next drop is recorded on top of the two that stand.
    Drags& b = Spawn(1, {5.3f, -0.5f, -23});
    Place(b, {4});
    WaitUntilSeated();
    EXPECT_EQ(record().moved, 3);
    EXPECT_EQ(record().blockPlaced,
              (std::vector<platform::Object*>{&a.gameObject(), &c.gameObject(), &b.gameObject()}));
    EXPECT_EQ(record().placed, (std::vector<int>{3, 3, 1}));
    EXPECT_EQ(record().whereToDrop.size(), bystanderCells + 7);
    EXPECT_EQ(gm().checkDrop, 7);
    EXPECT_EQ(gm().hasArrived, 7);

    // The next undo, through the HUD's button, takes back exactly that drop.
    TapUndo();
    EXPECT_EQ(record().moved, 2);
    EXPECT_EQ(record().checkWin, 2);
    EXPECT_FALSE(b.isPlaced);
    EXPECT_FALSE(Taken(Cell(4)));
    EXPECT_EQ(Colour(4), kWhite);
    EXPECT_EQ(record().whereToDrop.size(), bystanderCells + 6);
    EXPECT_EQ(gm().checkDrop, 6);
    EXPECT_EQ(gm().hasArrived, 6);

    // Leaving the stage takes everything back to zero, and the next stage's trains leave as they should.
    gm().ResetGame();
    EXPECT_EQ(gm().checkDrop, 0);
    EXPECT_EQ(gm().hasArrived, 0);
    EXPECT_TRUE(record().whereToDrop.empty());
    StartStage(1);
    SeatTheTrain();
    EXPECT_TRUE(RunUntil([] { return game::Json::Instance->train == 2; }, 30))
        << "the next stage's train never left";
}

// After the train's last drop the stick's selection stays on the group just dropped. A finger on the
// stick while that group's people walk must not take it back: the train then leaves with every group.
TEST_F(TakeBackTest, AStickPressOnTheLastGroupWhileItsPeopleWalkIsIgnored) {
    SeatTheTrain(/*allButLast=*/true);
    game::UIGameplay& hud = *game::UIManager::Instance()->uiGameplay;
    game::Json& data = *game::Json::Instance;
    Drags& last = *stages().pieceList[static_cast<size_t>(data.limitPlace - 1)]->GetComponent<Drags>();
    ASSERT_FALSE(last.isPlaced);
    ASSERT_TRUE(hud.pieces[static_cast<size_t>(hud.current)] == &last.gameObject());
    Place(last, SeatingOf(data.limitPlace - 1));
    ASSERT_EQ(hud.pieces[static_cast<size_t>(hud.current)], &last.gameObject()) << "the selection stays";
    ASSERT_FALSE(gm().canUndo);
    const Snapshot before = Take();
    const int penalties = hud.undoCount;

    PressTheStick();
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(last.isPlaced);
    EXPECT_EQ(hud.undoCount, penalties);
    LiftFromTheStick();
    EXPECT_EQ(Take(), before);

    std::set<platform::Object*> groups(record().blockPlaced.begin(), record().blockPlaced.end());
    EXPECT_EQ(groups.size(), static_cast<size_t>(data.limitPlace));
    EXPECT_TRUE(RunUntil([&] { return data.train == 2; }, 30)) << "the full train never left";
    EXPECT_EQ(gm().checkDrop, gm().hasArrived);
}

// Once everybody sits, in the half second before the train leaves, the stick does take the group back:
// as an undo, for one penalty, and the train waits for it to be seated again.
TEST_F(TakeBackTest, AStickPressOnTheLastGroupOnceSeatedUndoesItForOnePenalty) {
    SeatTheTrain(/*allButLast=*/true);
    game::UIGameplay& hud = *game::UIManager::Instance()->uiGameplay;
    game::Json& data = *game::Json::Instance;
    const int slot = data.limitPlace - 1;
    Drags& last = *stages().pieceList[static_cast<size_t>(slot)]->GetComponent<Drags>();
    const Snapshot before = Take();
    Place(last, SeatingOf(slot));
    WaitUntilSeated();
    const int penalties = hud.undoCount;  // after the walk, which may have bumped someone

    PressTheStick();
    EXPECT_EQ(Take(), before) << "the record is as it was before the last drop";
    EXPECT_FALSE(last.isPlaced);
    EXPECT_TRUE(last.held());
    EXPECT_EQ(hud.undoCount, penalties + 1);
    LiftFromTheStick();
    EXPECT_FALSE(last.held());
    EXPECT_FALSE(gm().isDrag);
    RunSeconds(1.5);
    EXPECT_EQ(data.train, 1) << "the train waits for its last group";

    Place(last, SeatingOf(slot));
    EXPECT_TRUE(RunUntil([&] { return data.train == 2; }, 30)) << "the full train never left";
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

    // The same press once the row is seated does take A back: the press above did land.
    input().InjectMouseButton(0, false);
    Step();
    WaitUntilSeated();
    PressOn(a);
    EXPECT_FALSE(a.isPlaced);
    EXPECT_FALSE(Taken(Cell(1)));
}

}  // namespace
