// The previews tell the truth: on the booted game, every group of a stage's first train is held by the
// real pointer at a lattice of spots over and around the seats (the lattice steps are not a fraction of
// the seat pitch, so the previews straddle seats, share seats and hang off the grid in all the ways a
// finger puts them) and let go. A drop is placed exactly when every preview showed the tick in the last
// frame drawn before the release; and when it is not, the previews that kept it off carry the cross, the
// others an empty ring.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/world/DragFeedback.h"
#include "content/world/Marks.h"
#include "pieces/Drags.h"
#include "pieces/DropCheck.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "platform/render/Camera.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"
#include "support/HoldPath.h"
#include "support/PictureKeeper.h"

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

class DropAgreement : public testing_support::SeenTutorialFixture {
protected:
    void SetUp() override {
        SeenTutorialFixture::SetUp();
        pictures = std::make_unique<testing_support::PictureKeeper>(scene());
    }
    void TearDown() override {
        scene_.reset();
        pictures.reset();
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
        path.Carry(input(), 6, keepLastMove ? 5 : 6, [this] { Step(); });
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
    static Vec3 FigureOf(Drags& group, size_t i) {
        return group.ghost[i]->transform().GetChild(0)->position();
    }
    bool Off(Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return p.x < 0 || p.x > 1080 || p.y < 0 || p.y > 1920;
    }
    static int Cues(const content::DragFeedback& feedback) {
        int n = 0;
        for (Object* c : feedback.cues) n += c->activeInHierarchy();
        return n;
    }
    /// Every cue shown lies inside the screen, near its edge, on the side of an off-screen culprit.
    void ExpectCuesAtTheEdgeTowards(const content::DragFeedback& feedback, Drags& group) {
        auto* cam = platform::Camera::main(scene());
        for (Object* cue : feedback.cues) {
            if (!cue->activeInHierarchy()) continue;
            Vec3 c = cam->WorldToScreenPoint(cue->transform().position());
            EXPECT_TRUE(c.x > 0 && c.x < 1080 && c.y > 0 && c.y < 1920) << "the cue shows";
            EXPECT_TRUE(c.x < 150 || c.x > 930 || c.y < 150 || c.y > 1770)
                << "at the edge: " << c.x << ", " << c.y;
            bool towards = false;
            for (size_t i = 0; i < group.ghost.size(); ++i) {
                Vec3 p = cam->WorldToScreenPoint(FigureOf(group, i));
                if (Off(FigureOf(group, i)) && (p.x - 540) * (c.x - 540) + (p.y - 960) * (c.y - 960) > 0)
                    towards = true;
            }
            EXPECT_TRUE(towards) << "the cue lies on the side of the preview off the screen";
        }
    }
    std::unique_ptr<testing_support::PictureKeeper> pictures;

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

// The ways a drop is kept off the train, each found by holding the groups of stage 18's first train at
// the lattice's spots until the previews' own casts (their seats, and the taken list) show it.
bool Has(const std::vector<game::Drops*>& list, const game::Drops* seat) {
    return std::find(list.begin(), list.end(), seat) != list.end();
}
/// Whether preview i keeps the drop off: over no seat, a taken seat, or a seat another preview is over.
std::vector<bool> Culprits(const std::vector<game::Drops*>& seats, const std::vector<game::Drops*>& taken) {
    std::vector<bool> out;
    for (game::Drops* s : seats)
        out.push_back(!s || Has(taken, s) || std::count(seats.begin(), seats.end(), s) > 1);
    return out;
}

struct Refusal {
    const char* what;
    const char* picture;  ///< kept held and, with "-let-go", in the flash
    bool (*shows)(const std::vector<game::Drops*>& seats, const std::vector<game::Drops*>& taken);
};

const Refusal kRefusals[] = {
    {"one preview over a taken seat, the others each on a free seat", "preview-one-taken-seat",
     [](const std::vector<game::Drops*>& seats, const std::vector<game::Drops*>& taken) {
         auto culprits = Culprits(seats, taken);
         return std::count(culprits.begin(), culprits.end(), true) == 1 &&
                std::none_of(seats.begin(), seats.end(), [](auto* s) { return !s; });
     }},
    {"two previews over one seat (straddling a row), the others each on a free seat", "preview-shared-seat",
     [](const std::vector<game::Drops*>& seats, const std::vector<game::Drops*>& taken) {
         auto culprits = Culprits(seats, taken);
         return std::count(culprits.begin(), culprits.end(), true) == 2 &&
                std::none_of(seats.begin(), seats.end(), [&](auto* s) { return !s || Has(taken, s); });
     }},
    {"half off the grid, beyond the end of the train", "preview-half-off-grid",
     [](const std::vector<game::Drops*>& seats, const std::vector<game::Drops*>&) {
         const auto off = std::count(seats.begin(), seats.end(), nullptr);
         return off >= 1 && off < static_cast<std::ptrdiff_t>(seats.size());
     }},
};

TEST_F(DropAgreement, ARefusedDropMarksThePreviewsThatKeepItOffAndFlashesThemOnRelease) {
    StartStage(18);
    auto* feedback = content::DragFeedback::Of(scene());
    ASSERT_NE(feedback, nullptr);
    for (const Refusal& kind : kRefusals) {
        SCOPED_TRACE(kind.what);
        bool found = false;
        for (Drags* group : Groups()) {
            if (group->child.size() < 3) continue;
            for (float z = 7.3f; z <= 14.8f && !found; z += 0.37f)
                for (float x = -12.3f; x <= 12.3f && !found; x += 0.41f) {
                    Carry(*group, x, z, false);
                    Step(2);
                    const std::vector<game::Drops*> seats = DropCheck::Of(*group).seats;
                    found = kind.shows(seats, record().whereToDrop);
                    if (!found) {
                        input().InjectMouseButton(0, false);
                        Step();
                        if (group->isPlaced) TakeBack();
                        continue;
                    }
                    // Held: the culprits carry the cross (or, off the screen, an edge cue does), the rest
                    // wait with a ring, nobody ticks.
                    int culprits = 0, offScreen = 0;
                    const std::vector<bool> blocks = Culprits(seats, record().whereToDrop);
                    for (size_t i = 0; i < group->ghost.size(); ++i) {
                        const bool culprit = blocks[i];
                        culprits += culprit;
                        offScreen += culprit && Off(FigureOf(*group, i));
                        EXPECT_EQ(Shows(MarkOf(*group, i).refused), culprit) << "preview " << i;
                        EXPECT_EQ(Shows(MarkOf(*group, i).waits), !culprit) << "preview " << i;
                        EXPECT_FALSE(Shows(MarkOf(*group, i).fits)) << "preview " << i;
                    }
                    EXPECT_EQ(Cues(*feedback), offScreen);
                    if (offScreen) ExpectCuesAtTheEdgeTowards(*feedback, *group);
                    pictures->Keep(kind.picture, [this] { Step(); });
                    input().InjectMouseButton(0, false);
                    Step();
                    EXPECT_FALSE(group->isPlaced);
                    // Let go: the culprits on the screen flash, those off it flash their cue.
                    int flashes = 0, cues = 0;
                    bool kept = false;
                    for (int frame = 0; frame < 12; ++frame, Step()) {
                        int now = 0;
                        for (Object* f : feedback->flashes) now += f->activeInHierarchy();
                        if (!kept && (now || Cues(*feedback)))
                            kept = true,
                            pictures->Keep(std::string(kind.picture) + "-let-go", [this] { Step(); });
                        flashes = std::max(flashes, now);
                        cues = std::max(cues, Cues(*feedback));
                    }
                    EXPECT_EQ(flashes, culprits - offScreen);
                    EXPECT_EQ(cues, offScreen);
                    RunSeconds(1);
                }
            if (found) break;
        }
        EXPECT_TRUE(found) << "no spot of the lattice showed it";
    }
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
