// What a player sees while dragging a group with the real pointer, on stage 12 (taken seats, six
// groups): the trail from the group to its previews, the previews' shape marks (a cross over a taken
// seat, a ring over a free one meanwhile, a tick where the drop fits), and a refused drop whose previews
// over taken seats flash where they were let go while the group shakes its heads. With
// BOARDING_SCREEN_PICTURES set to a folder, the moments are kept there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/world/DragFeedback.h"
#include "content/world/Marks.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PieceFootprints.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "screens/UIGameplay.h"
#include "screens/UIHint.h"
#include "support/GameFixture.h"
#include "support/HoldPath.h"
#include "support/PictureKeeper.h"

namespace content_testing {
namespace {

using game::Drags;
using platform::Object;
using platform::Vec2;
using platform::Vec3;

class DragLook : public testing_support::SeenTutorialFixture {
protected:
    void SetUp() override {
        SeenTutorialFixture::SetUp();
        pictures_ = std::make_unique<testing_support::PictureKeeper>(scene());
        StartStage(12);
        feedback = content::DragFeedback::Of(scene());
        ASSERT_NE(feedback, nullptr);
    }
    void TearDown() override {
        scene_.reset();
        pictures_.reset();
    }

    Drags& Group(size_t k) {
        return *game::UIManager::Instance()->uiGameplay->pieces.at(k)->GetComponent<Drags>();
    }
    bool Taken(int cell) {
        auto& taken = record().whereToDrop;
        return std::find(taken.begin(), taken.end(), gm().gridDrops[static_cast<size_t>(cell - 1)]) !=
               taken.end();
    }
    /// The seats of `group`'s formation with its first person on `first`; empty when it does not fit.
    std::vector<int> Formation(Drags& group, int first) {
        std::vector<int> seats;
        Vec3 a = group.child[0]->transform().localPosition();
        for (Object* person : group.child) {
            Vec3 p = person->transform().localPosition();
            int c = (first - 1) % 10 + static_cast<int>(std::lround((p.x - a.x) / 1.6f));
            int r = (first - 1) / 10 - static_cast<int>(std::lround((p.z - a.z) / 2.0f));
            if (c < 0 || c > 9 || r < 0 || r > 2) return {};
            seats.push_back(r * 10 + c + 1);
        }
        return seats;
    }
    /// Presses the group where a player would and carries the pointer so that its first ghost comes
    /// over `cell`. The pointer stays down.
    void HoldOver(Drags& group, int cell) {
        Vec3 seat = gm().gridDrops[static_cast<size_t>(cell - 1)]->transform().position();
        testing_support::HoldPath::Over(scene(), group, seat).Carry(input(), 20, [this] { Step(); });
        Step(2);
    }
    void Let() {
        input().InjectMouseButton(0, false);
        Step();
    }
    static bool Shows(Object* mark) { return mark && mark->activeInHierarchy(); }
    content::GhostMark& MarkOf(Drags& group, size_t i) {
        return *group.ghost[i]->GetComponentInChildren<content::GhostMark>(true);
    }
    void KeepPicture(const std::string& name) {
        pictures_->Keep(name, [this] { Step(); });
    }

    content::DragFeedback* feedback = nullptr;

private:
    std::unique_ptr<testing_support::PictureKeeper> pictures_;
};

// Finds, for group k, a first seat whose formation is all free and one whose first seat is taken.
struct Places {
    int free = 0, taken = 0;
};

TEST_F(DragLook, PreviewsCarryACrossOverTakenSeatsAndATickWhereTheyFitWithATrailToTheGroup) {
    Drags& group = Group(0);
    Places at;
    for (int first = 1; first <= 30; ++first) {
        std::vector<int> seats = Formation(group, first);
        if (seats.empty()) continue;
        bool allFree = std::none_of(seats.begin(), seats.end(), [&](int n) { return Taken(n); });
        if (allFree && !at.free) at.free = first;
        if (Taken(first) && !at.taken) at.taken = first;
    }
    ASSERT_TRUE(at.free && at.taken);

    HoldOver(group, at.taken);
    // The previews over taken seats carry the cross; those over free seats only wait, with a ring.
    const std::vector<int> under = Formation(group, at.taken);
    ASSERT_EQ(under.size(), group.ghost.size());
    for (size_t i = 0; i < group.ghost.size(); ++i) {
        EXPECT_EQ(Shows(MarkOf(group, i).refused), Taken(under[i])) << "ghost " << i;
        EXPECT_EQ(Shows(MarkOf(group, i).waits), !Taken(under[i])) << "ghost " << i;
        EXPECT_FALSE(Shows(MarkOf(group, i).fits)) << "ghost " << i;
        // The badge keeps its own colours whatever the ghost's look.
        if (Object* badge = MarkOf(group, i).refused) {
            for (auto* r : badge->GetComponentsInChildren<platform::MeshRenderer>())
                EXPECT_FALSE(r->material.HasProperty(platform::Material::kEmission)) << "ghost " << i;
        }
    }
    for (Object* dot : feedback->dots) EXPECT_TRUE(dot->activeInHierarchy());
    KeepPicture("preview-refused");
    Let();
    RunSeconds(1);
    // Hidden again, the badges wait on the scene's shelf for the next preview that shows one. The shelf
    // was stocked at boot with a tick, a cross and a ring for each person of the largest group, so no drag
    // builds one.
    const int ghosts = static_cast<int>(group.ghost.size());
    const int stocked = 3 * game::PieceFootprints::kMaxPeople;
    content::MarkShelf& shelf = content::MarkShelf::Of(scene());
    auto allPutAway = [&] {
        for (size_t i = 0; i < group.ghost.size(); ++i)
            if (MarkOf(group, i).refused || MarkOf(group, i).fits || MarkOf(group, i).waits) return false;
        return true;
    };
    EXPECT_TRUE(allPutAway());
    EXPECT_EQ(shelf.kept(), stocked);

    HoldOver(group, at.free);
    for (size_t i = 0; i < group.ghost.size(); ++i) {
        EXPECT_TRUE(Shows(MarkOf(group, i).fits)) << "ghost " << i;
        EXPECT_FALSE(Shows(MarkOf(group, i).refused)) << "ghost " << i;
    }
    KeepPicture("dragging");
    EXPECT_EQ(shelf.kept() + ghosts, stocked) << "the ticks shown came off the shelf";
    Let();
    EXPECT_TRUE(allPutAway());
    EXPECT_EQ(shelf.kept(), stocked);
    ASSERT_TRUE(group.isPlaced);
    for (Object* dot : feedback->dots)
        EXPECT_FALSE(dot->activeInHierarchy()) << "the trail goes with the drag";
    ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived; }, 20));
    for (game::Drops* seat : group.whereTo) {
        auto* mark = seat->GetComponent<content::SeatMark>();
        EXPECT_TRUE(Shows(mark->yours)) << "your people's seats carry the ring";
        EXPECT_FALSE(Shows(mark->taken));
    }
    KeepPicture("seated");
}

TEST_F(DragLook, ARefusedDropFlashesWhereItWasLetGoWhileTheGroupShakesAndGoesHome) {
    Drags& group = Group(1);
    int taken = 0;
    for (int first = 1; first <= 30 && !taken; ++first)
        if (!Formation(group, first).empty() && Taken(first)) taken = first;
    ASSERT_NE(taken, 0);
    HoldOver(group, taken);
    // Only the previews over taken seats flash: they say which seats were wrong.
    const std::vector<int> under = Formation(group, taken);
    std::vector<Vec3> where;
    for (size_t i = 0; i < group.ghost.size(); ++i)
        if (Taken(under[i])) where.push_back(group.ghost[i]->transform().GetChild(0)->position());
    Let();

    EXPECT_FALSE(group.isPlaced);
    EXPECT_NEAR((group.transform().position() - group.originalPosition).Length(), 0, 1e-4);
    for (Object* person : group.child)
        EXPECT_TRUE(person->GetComponentInChildren<platform::Animator>()->IsInState("Refuse"));
    bool seen = false;
    for (int frame = 0; frame < 6 && !seen; ++frame, Step()) seen = feedback->flashes[0]->activeInHierarchy();
    ASSERT_TRUE(seen) << "the refused previews never flashed";
    for (size_t i = 0; i < where.size(); ++i)
        EXPECT_NEAR((feedback->flashes[i]->transform().position() - where[i]).Length(), 0, 1e-3) << i;
    for (size_t i = where.size(); i < feedback->flashes.size(); ++i)
        EXPECT_FALSE(feedback->flashes[i]->activeInHierarchy()) << "flash " << i << " has no culprit";
    KeepPicture("rejected-drop");
    RunSeconds(1);
    for (Object* flash : feedback->flashes) EXPECT_FALSE(flash->activeInHierarchy()) << "the flash is short";
}

TEST_F(DragLook, AHintedGroupHeldOverItsHintedSeatsShowsTheOutlinesAndItsTicksThroughThem) {
    game::UIHint& hint = *game::UIHint::Instance;
    ASSERT_TRUE(hint.CanAsk());
    hint.HintButton();  // the stage's free hint
    Step();
    ASSERT_TRUE(hint.showing());
    const game::HintFinder::Answer answer = hint.shown();
    ASSERT_EQ(answer.kind, game::HintFinder::Answer::Kind::Drop);
    auto fills = [&hint](size_t i) {
        std::vector<float> alpha;
        for (auto* g : hint.outline[i]->GetComponentsInChildren<platform::Graphic>(true))
            alpha.push_back(g->color.a);
        return alpha;
    };
    const std::vector<float> filled = fills(0);

    Drags& group = *stages().pieceList[static_cast<size_t>(answer.slot)]->GetComponent<Drags>();
    HoldOver(group, answer.seats[0]);
    for (size_t i = 0; i < group.ghost.size(); ++i) {
        EXPECT_TRUE(Shows(MarkOf(group, i).fits)) << "preview " << i << " on its hinted seat";
        ASSERT_TRUE(hint.outline[i]->activeInHierarchy()) << "outline " << i << " still stands";
        // Hollow: the edge draws, the fill no longer veils the preview's green.
        for (float a : fills(i)) EXPECT_LT(a, 0.02f) << "outline " << i;
    }
    KeepPicture("hint-held");
    Let();
    EXPECT_TRUE(group.isPlaced);
    EXPECT_FALSE(hint.showing()) << "the placement ends the hint";
    EXPECT_EQ(fills(0), filled) << "the next hint's outlines are filled again";
}

}  // namespace
}  // namespace content_testing
