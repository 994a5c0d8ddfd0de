// The previews tell the truth: on the booted game, every group of a stage's first train is held by the
// real pointer at a lattice of spots over and around the seats (the lattice steps are not a fraction of
// the seat pitch, so the previews straddle seats, share seats and hang off the grid in all the ways a
// finger puts them) and let go. A drop is placed exactly when every preview showed the tick in the last
// frame drawn before the release; and when it is not, the previews that kept it off carry the cross, the
// others an empty ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/world/Marks.h"
#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/render/Camera.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"
#include "support/HoldPath.h"

namespace content_testing {
namespace {

using game::Drags;
using game::DropCheck;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

// How the finger lets go: after the previews settled, in the frame after the last move, or in the very
// frame of the last move (the previews then last cast where the finger was a frame before).
enum class Release { Settled, NextFrame, SameFrame };

class DropAgreement : public testing_support::GameFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
    }
    std::vector<Drags*> Groups() {
        std::vector<Drags*> out;
        for (Object* p : game::UIManager::Instance()->uiGameplay->pieces)
            if (p && p->activeInHierarchy()) out.push_back(p->GetComponent<Drags>());
        return out;
    }
    static content::GhostMark& MarkOf(Drags& group, size_t i) {
        return *group.ghost[i]->GetComponentInChildren<content::GhostMark>(true);
    }
    static bool Shows(const Object* badge) { return badge && badge->activeInHierarchy(); }
    static bool AllTicked(Drags& group) {
        for (size_t i = 0; i < group.ghost.size(); ++i)
            if (!Shows(MarkOf(group, i).fits)) return false;
        return true;
    }
    /// Presses the group's middle and carries the pointer in six steps so that its first preview's figure
    /// comes over the floor point (x, z). The pointer stays down; the last move is left for the caller
    /// when `keepLastMove`.
    Vec2 Carry(Drags& group, float x, float z, bool keepLastMove) {
        auto path = testing_support::HoldPath::Over(scene(), group, {x, 0, z});
        input().InjectMouseMove(path.from);
        input().InjectMouseButton(0, true);
        Step();
        const int steps = keepLastMove ? 5 : 6;
        for (int i = 1; i <= steps; ++i) {
            input().InjectMouseMove(path.from + (path.to - path.from) * (static_cast<float>(i) / 6));
            Step();
        }
        return path.to;
    }
    /// Holds and lets go as `how` says; true when the group was placed. `ticked` is whether every
    /// preview showed the tick in the last frame drawn before the release.
    bool HoldAndLetGo(Drags& group, float x, float z, Release how, bool& ticked) {
        Vec2 to = Carry(group, x, z, how == Release::SameFrame);
        if (how == Release::Settled) Step(2);
        ticked = AllTicked(group);
        if (how == Release::SameFrame) input().InjectMouseMove(to);
        input().InjectMouseButton(0, false);
        Step();
        return group.isPlaced;
    }
    /// Takes a placed group back once its people sit, for the next spot.
    void TakeBack() {
        ASSERT_TRUE(RunUntil([this] { return gm().canUndo; }, 20)) << "the people never sat";
        gm().Undo();
        Step(2);
    }
};

struct Sweep {
    int stage;
    Release how;
    const char* name;
};

class DropAgreementSweep : public DropAgreement, public testing::WithParamInterface<Sweep> {};

TEST_P(DropAgreementSweep, APreviewTicksExactlyWhenTheReleasePlacesTheGroup) {
    StartStage(GetParam().stage);
    int holds = 0, placed = 0, ticked = 0;
    for (Drags* group : Groups())
        for (float z = 7.3f; z <= 14.8f; z += 0.37f)
            for (float x = -9.3f; x <= 9.3f; x += 0.41f) {
                bool shown = false;
                const bool accepted = HoldAndLetGo(*group, x, z, GetParam().how, shown);
                ++holds;
                placed += accepted;
                ticked += shown;
                ASSERT_EQ(shown, accepted) << group->child.size() << "-person group, first preview at (" << x
                                           << ", " << z << "): " << (shown ? "ticked" : "not ticked")
                                           << " but " << (accepted ? "placed" : "sent home");
                if (accepted) TakeBack();
            }
    // The lattice reaches both answers often, or it proves nothing.
    EXPECT_GT(placed, holds / 20);
    EXPECT_GT(holds - placed, holds / 4);
}

INSTANTIATE_TEST_SUITE_P(Stages, DropAgreementSweep,
                         testing::Values(Sweep{2, Release::Settled, "Stage2Settled"},
                                         Sweep{12, Release::Settled, "Stage12Settled"},
                                         Sweep{18, Release::Settled, "Stage18Settled"},
                                         Sweep{12, Release::NextFrame, "Stage12NextFrame"},
                                         Sweep{18, Release::NextFrame, "Stage18NextFrame"},
                                         Sweep{18, Release::SameFrame, "Stage18SameFrame"}),
                         [](const testing::TestParamInfo<Sweep>& info) { return info.param.name; });

}  // namespace
}  // namespace content_testing
