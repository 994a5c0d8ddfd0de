// The hint button in the real scene, pressed with the real pointer: what a hint shows, when it may be
// asked, what it costs, and when it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "app/StageStarter.h"
#include "content/SceneAssembly.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PlacementSolver.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "screens/DimmedLook.h"
#include "screens/HintCount.h"
#include "screens/StarRating.h"
#include "screens/UIGameplay.h"
#include "screens/UIHint.h"
#include "screens/UIManager.h"
#include "stages/Json.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"

namespace {

using game::Drags;
using game::HintFinder;
using game::UIHint;
using platform::SimulatedAdNetwork;
using Kind = HintFinder::Answer::Kind;

// The fixture assembles the whole game scene with a simulated ad network, waits for boot, and then
// plays stages by stepping frames. Tests press the hint button, read the answer from shown(), and
// carry it out by writing seats into the placement record and letting the group go. Seat masks
// built from that record go to PlacementSolver, which tells whether the groups still waiting can
// all be seated. The order of calls matters: Boot, StartStage, and after each drop
// WaitUntilSeated, since neither a hint nor an undo is given while people walk. The helpers reach
// the game through its global instances, so they are of use only after Boot.
class UIHintTest : public testing_support::SceneFixture {
protected:
    // `fill` decides whether the network has ads to give: with "always" a later hint must be paid
    // for, with "never" it comes at once. `loadDelay` is in seconds and sets how long a test can
    // catch the network between two ads.
    void Boot(const std::string& fill = "always", int width = 1080, int height = 1920,
              double loadDelay = 0.1) {
        input().SetScreenSize(width, height);
        store.SetInt("Tutorial", 1);  // the tutorial's overlay is another test's business
        scene().SetStore(&store);
        platform::SdkSettings settings;
        settings.simulatedAds.fill = fill;
        settings.simulatedAds.loadDelay = loadDelay;
        settings.simulatedAds.rewardedSeconds = 1;
        // Ad events arrive within the stepped frames, so a test can count on their order.
        settings.simulatedAds.workerThread = false;
        content::AssembleScene(scene(), settings, 0);
        // Both conditions are needed: a stage draws its groups from the piece pool, and the
        // loading screen would lie over the controls. The instances are tested for null first
        // because the wait may begin before they exist.
        ASSERT_TRUE(RunUntil(
            [] {
                auto* stages = game::StageManager::Instance();
                auto* ui = game::UIManager::Instance();
                return stages && stages->IsPoolComplete() && ui && ui->loadingScreen &&
                       !ui->loadingScreen->activeSelf();
            },
            10))
            << "boot did not finish";
        network = scene().GetSystem<SimulatedAdNetwork>();
    }
    // A failed ASSERT in a helper leaves only the helper, and the test that called it runs on. It
    // also needs a function returning void, which is why the helpers that assert return nothing.
    void StartStage(int stage) {
        app::StageStarter::StartStage(stage);
        ASSERT_TRUE(RunUntil([] { return game::GameManager::Instance()->isGameplay; }, 20));
        RunSeconds(1.2);
        ASSERT_NE(UIHint::Instance, nullptr);
    }

    UIHint& hint() { return *UIHint::Instance; }
    game::GameManager& gm() { return *game::GameManager::Instance(); }
    game::MouseStatus& record() { return *game::MouseStatus::Instance; }
    game::StageManager& stages() { return *game::StageManager::Instance(); }
    game::Json& data() { return *game::Json::Instance; }

    // Taps the button's place without asking whether the press was taken, so it serves for refused
    // presses as well.
    void PressHint() {
        TapAt(platform::RectTransform::Of(hint().button->gameObject()).screenRect().center());
    }
    void Tap(platform::Object& o) { TapAt(platform::RectTransform::Of(o).screenRect().center()); }
    void PressBack() {
        input().InjectKey(platform::Key::Back, true);
        Step();
        input().InjectKey(platform::Key::Back, false);
        Step(2);
    }
    game::UIGameplay& hud() { return *game::UIManager::Instance()->uiGameplay; }
    // False also when the control has no DimmedLook at all, so a false answer alone does not prove
    // that the look is there.
    static bool Dimmed(platform::Button* control) {
        auto* look = control->gameObject().GetComponent<game::DimmedLook>();
        return look && look->dimmed();
    }
    /// The short line the HUD shows now, empty when none shows.
    std::string Note() { return hud().saidNow(); }

    // Slots count from 0, in the order of pieceList.
    Drags& Slot(int k) { return *stages().pieceList[static_cast<size_t>(k)]->GetComponent<Drags>(); }
    // Seats count from 1: seat 1 is gridDrops[0] and seat 30 is gridDrops[29]. Seat 0 would turn
    // into a huge index, so it must not be passed.
    game::Drops* Cell(int n) { return gm().gridDrops[static_cast<size_t>(n - 1)]; }
    /// Drops the group of slot `k` onto `seats` as the drop check sees it, then waits until all sit.
    void Place(int k, const std::vector<int>& seats) {
        // The list must be filled before Up, which takes the seats from it. No frame runs in
        // between, so the game's own drop check cannot replace them.
        record().whereToDropTemp.clear();
        for (int n : seats) record().whereToDropTemp.push_back(Cell(n));
        Slot(k).Up();
        // Only the acceptance of the drop is checked here. The people are still walking on return,
        // so callers that need them seated call WaitUntilSeated next.
        ASSERT_TRUE(Slot(k).isPlaced);
    }
    void WaitUntilSeated() {
        // The two counts differ while anyone walks. With nobody walking and canUndo set, the wait
        // ends without delay.
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
    }
    // Bit n - 1 stands for seat n, so seat 1 is the value 1 and seat 5 the value 16. The mask
    // starts full and loses a bit for each seat found in whereToDrop, which holds the seats taken
    // on arrival as well as those filled by drops.
    game::PlacementSolver::SeatMask FreeSeats() {
        game::PlacementSolver::SeatMask free = game::PlacementSolver::kAllSeats;
        for (int n = 1; n <= 30; ++n)
            if (std::find(record().whereToDrop.begin(), record().whereToDrop.end(), Cell(n)) !=
                record().whereToDrop.end())
                free &= ~(game::PlacementSolver::SeatMask{1} << (n - 1));
        return free;
    }
    // The answer is a snapshot and must be asked for again after each drop or undo. limitPlace
    // bounds the slots that belong to the train in play.
    std::vector<int> WaitingSlots() {
        std::vector<int> slots;
        for (int k = 0; k < data().limitPlace; ++k)
            if (!Slot(k).isPlaced) slots.push_back(k);
        return slots;
    }
    // The solver works on piece variants, not slots, so each slot is translated through the stage
    // data first. An empty list must count as solvable: the hint for a train's last group leaves
    // nobody waiting.
    bool Solvable(const std::vector<int>& slots, game::PlacementSolver::SeatMask free) {
        std::vector<int> variants;
        for (int k : slots) variants.push_back(data().piece[static_cast<size_t>(k)]);
        return game::PlacementSolver(variants, free).FindPlacement().has_value();
    }
    /// Drops the shown hint's group onto its seats.
    void FollowHint() {
        ASSERT_TRUE(hint().showing());
        // Only a Drop answer can be followed; a TakeBack names a group to lift off, not seats to
        // fill.
        ASSERT_EQ(hint().shown().kind, Kind::Drop);
        Place(hint().shown().slot, hint().shown().seats);
    }
    // One active outline is enough. activeInHierarchy also takes the parents into account, so an
    // outline under a hidden parent does not count as shown.
    bool OutlineShown() {
        for (platform::Object* o : hint().outline)
            if (o && o->activeInHierarchy()) return true;
        return false;
    }
    /// Waits out the rewarded ad's countdown and closes it, as a player who watches to the end.
    void WatchAdToTheEnd() {
        // The ad must already be on screen. It is closed only once the countdown is at zero, since
        // an earlier close earns nothing, and the frames after the close let the reward reach the
        // hint.
        ASSERT_EQ(network->showing(), SimulatedAdNetwork::Showing::Rewarded);
        ASSERT_TRUE(RunUntil([this] { return network->rewardedSecondsLeft() <= 0; }, 5));
        network->CloseShownAd();
        Step(3);
    }

    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
    SimulatedAdNetwork* network = nullptr;
};

TEST_F(UIHintTest, AHintFromTheStartOfEveryTrainIsADropThatLeavesTheTrainSolvable) {
    // Without ads, every hint after the free one is given at once, so the loop below can ask for
    // one per group.
    Boot("never");
    for (int stage : {5, 12}) {
        StartStage(stage);
        EXPECT_EQ(hint().hintsUsed, 0) << "the count begins again with each stage";
        EXPECT_TRUE(hint().freeHintLeft());
        int given = 0;
        for (int train = 1; train <= 3; ++train) {
            // isGameplay alone does not tell which train is in play, so the train number is
            // checked with it.
            ASSERT_TRUE(RunUntil([&] { return gm().isGameplay && data().train == train; }, 30))
                << stage << "/" << train;
            // StartStage gives this settling time to the first train only; the later ones get it
            // here.
            RunSeconds(1.2);
            PressHint();
            ASSERT_TRUE(hint().showing()) << stage << "/" << train;
            const HintFinder::Answer a = hint().shown();
            ASSERT_EQ(a.kind, Kind::Drop);
            ASSERT_EQ(hint().markedPiece(), stages().pieceList[static_cast<size_t>(a.slot)]);
            EXPECT_FALSE(hint().line->gameObject().activeSelf());
            // The outline stands on the hinted seats, one person each.
            for (size_t i = 0; i < hint().outline.size(); ++i)
                EXPECT_EQ(hint().outline[i]->activeSelf(), i < a.seats.size());

            // Every train is played through by hints, so each hint is checked against the state it answers.
            while (hint().showing()) {
                // Copied before the drop, because Place ends the hint that the answer belongs to.
                const HintFinder::Answer h = hint().shown();
                ++given;
                ASSERT_EQ(h.kind, Kind::Drop);
                game::PlacementSolver::SeatMask seats = 0;
                // Turns seat numbers into a mask: seats 2 and 3 give 2 + 4 = 6. Any bit left in
                // `seats & ~free` is then a hinted seat that somebody already holds.
                for (int n : h.seats) seats |= game::PlacementSolver::SeatMask{1} << (n - 1);
                const auto free = FreeSeats();
                ASSERT_EQ(seats & ~free, 0u) << "a hinted seat is taken";
                std::vector<int> rest = WaitingSlots();
                std::erase(rest, h.slot);
                // Judged before the drop, on the very state the hint answered: the hinted group
                // leaves the waiting list and its seats leave the free ones.
                ASSERT_TRUE(Solvable(rest, free & ~seats)) << "the hint leaves the train unsolvable";
                Place(h.slot, h.seats);
                Step();
                EXPECT_FALSE(hint().showing());
                WaitUntilSeated();
                // After the last group there is nothing left to hint, so the loop stops before
                // another press. Should a press give no hint earlier than that, the loop ends with
                // groups still waiting, and the wait for the next train or the result fails.
                if (WaitingSlots().empty()) break;
                PressHint();
            }
        }
        ASSERT_TRUE(RunUntil(
            [] { return game::UIManager::Instance()->currentState() == game::UIManager::kResult; }, 30));
        // The count runs across all three trains of the stage, so it must equal the number of
        // drops made.
        EXPECT_EQ(hint().hintsUsed, given);
        game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
        Step(3);
    }
}

TEST_F(UIHintTest, AfterABadDropTheHintMarksTheGroupToTakeBack) {
    Boot("never");
    StartStage(12);
    // A good placement goes in first, so that the later check can tell the oldest bad drop from
    // the oldest drop of all.
    PressHint();
    FollowHint();
    WaitUntilSeated();
    // A drop of some waiting group after which the others no longer fit.
    int badSlot = -1;
    std::vector<int> badSeats;
    // Stays valid for the whole search, as nothing is dropped until the search is over.
    const auto free = FreeSeats();
    for (int k : WaitingSlots()) {
        std::vector<int> rest = WaitingSlots();
        std::erase(rest, k);
        for (auto footing : game::PlacementSolver::Footings(data().piece[static_cast<size_t>(k)])) {
            // Skips a footing with a taken seat, then one that leaves the others solvable. With
            // footing 0110 and free 0010 the overlap is 0010, not the whole footing, so it is
            // passed over.
            if ((footing & free) != footing || Solvable(rest, free & ~footing)) continue;
            badSlot = k;
            // Each round reads the lowest set bit and then clears it: 10010 gives seat 2, becomes
            // 10000, gives seat 5 and ends at zero.
            for (; footing != 0; footing &= footing - 1) badSeats.push_back(std::countr_zero(footing) + 1);
            break;
        }
        if (badSlot >= 0) break;
    }
    ASSERT_GE(badSlot, 0) << "this train has no bad drop to make";
    Place(badSlot, badSeats);
    WaitUntilSeated();
    // One more group on top where it fits: the run to take back is now two placements long.
    int laterSlot = -1;
    for (int k : WaitingSlots()) {
        for (auto footing : game::PlacementSolver::Footings(data().piece[static_cast<size_t>(k)])) {
            // FreeSeats is asked again because the bad drop has taken seats since. Whether the
            // train stays solvable no longer matters here; the group only has to fit.
            if ((footing & FreeSeats()) != footing) continue;
            std::vector<int> seats;
            for (; footing != 0; footing &= footing - 1) seats.push_back(std::countr_zero(footing) + 1);
            Place(k, seats);
            laterSlot = k;
            break;
        }
        if (laterSlot >= 0) break;
    }
    ASSERT_GE(laterSlot, 0) << "no group fits after the bad drop";
    WaitUntilSeated();

    PressHint();
    ASSERT_TRUE(hint().showing());
    EXPECT_EQ(hint().shown().kind, Kind::TakeBack);
    // Two placements stand between this state and a solvable one, the later group and the bad
    // drop. The hinted placement beneath them may stay.
    EXPECT_EQ(hint().shown().takeBacks, 2);
    EXPECT_EQ(hint().markedPiece(), &Slot(badSlot).gameObject())
        << "the bad drop, the oldest of the run, not the hinted one before it";
    EXPECT_TRUE(hint().line->gameObject().activeSelf());
    EXPECT_EQ(hint().line->text, "Drag the marked group off the train");
    EXPECT_TRUE(OutlineShown()) << "the marked group's seats are outlined";

    // An undo takes back the later group only: the marked one is still on the train, and so is its mark.
    game::UIGameplay& hud = *game::UIManager::Instance()->uiGameplay;
    TapAt(platform::RectTransform::Of(hud.undo->gameObject()).screenRect().center());
    ASSERT_FALSE(Slot(laterSlot).isPlaced);
    EXPECT_TRUE(hint().showing());
    EXPECT_EQ(hint().markedPiece(), &Slot(badSlot).gameObject());
    EXPECT_TRUE(OutlineShown());
    EXPECT_TRUE(hint().line->gameObject().activeSelf());

    // Picking the marked group up takes it back, with no penalty, and ends the hint.
    const int penalties = hud.undoCount;
    auto* cam = platform::Camera::main(scene());
    ASSERT_NE(cam, nullptr);
    // The pointer is aimed at one of the group's people, found by projecting that person's world
    // position onto the screen. The penalty baseline above was read after the undo, so the undo's
    // own penalty is already in it.
    platform::Vec3 at = cam->WorldToScreenPoint(Slot(badSlot).child[0]->transform().position());
    input().InjectMouseMove({at.x, at.y});
    Step();
    input().InjectMouseButton(0, true);
    Step(2);
    EXPECT_FALSE(Slot(badSlot).isPlaced);
    EXPECT_FALSE(hint().showing());
    EXPECT_FALSE(OutlineShown());
    EXPECT_FALSE(hint().line->gameObject().activeSelf());
    // Let go on the platform, where no seat is: the group goes home.
    input().InjectMouseMove({at.x, 5.0f});
    Step(2);
    input().InjectMouseButton(0, false);
    Step(2);
    EXPECT_FALSE(Slot(badSlot).isPlaced);
    EXPECT_EQ(hud.undoCount, penalties) << "picking a group up takes it back for free";
    // With both placements gone, only the hinted one is left on the train, and the rest fits
    // again.
    EXPECT_TRUE(Solvable(WaitingSlots(), FreeSeats()));
}

TEST_F(UIHintTest, TheFirstHintIsFreeAndALaterOneAsksBeforeItPlaysARewardedAd) {
    Boot("always");
    StartStage(12);
    // The ad must be loaded before the second press, or the test would meet the wait for a loading
    // ad instead of the plain question.
    ASSERT_TRUE(RunUntil([this] { return gm().adsManager && gm().adsManager->IsRewardedVideoReady(); }, 5));
    const int adsBefore = network->rewardedShown();

    PressHint();
    EXPECT_TRUE(hint().showing()) << "the first hint of the stage is free";
    EXPECT_FALSE(hint().asking());
    EXPECT_EQ(network->rewardedShown(), adsBefore);
    EXPECT_TRUE(hint().adMark->activeSelf()) << "the next one costs an ad";
    FollowHint();
    WaitUntilSeated();
    // The leave confirmation hides the gameplay screen; coming back from it begins no new stage.
    game::UIManager::Instance()->UIState(game::UIManager::kLeaveConfirm);
    Step();
    game::UIManager::Instance()->UIState(game::UIManager::kGameplay);
    Step();

    // The question first; no, by its button and by the back key, plays nothing and stays in play.
    PressHint();
    ASSERT_TRUE(hint().asking());
    EXPECT_TRUE(hint().question->activeInHierarchy());
    EXPECT_EQ(hint().questionText->text, UIHint::kQuestion);
    EXPECT_EQ(network->showing(), SimulatedAdNetwork::Showing::None) << "the video before the answer";
    Tap(hint().decline->gameObject());
    EXPECT_FALSE(hint().asking());
    EXPECT_FALSE(hint().question->activeInHierarchy());
    PressHint();
    ASSERT_TRUE(hint().asking());
    PressBack();
    EXPECT_FALSE(hint().asking());
    EXPECT_EQ(game::UIManager::Instance()->currentState(), game::UIManager::kGameplay)
        << "the back key only declines";
    EXPECT_EQ(network->rewardedShown(), adsBefore);
    EXPECT_FALSE(hint().showing());

    PressHint();
    Tap(hint().watch->gameObject());
    EXPECT_FALSE(hint().showing()) << "the second hint waits for the reward";
    EXPECT_TRUE(hint().buying());
    EXPECT_EQ(network->rewardedShown(), adsBefore + 1);
    WatchAdToTheEnd();
    EXPECT_TRUE(hint().showing());
    // Neither the two refusals nor the tap on watch added to the count; the earned hint did.
    EXPECT_EQ(hint().hintsUsed, 2);

    const int stars = game::UIManager::Instance()->uiGameplay->shownStars();
    EXPECT_EQ(stars, 3) << "hints cost no star";
}

// The ad's countdown is 1 s and the next ad takes 1 s to load. Closed at any moment before the
// countdown ends, by its close button or by the back key, the ad gives nothing; a yes right after,
// while the next ad loads, waits for it and then plays it, never giving the hint free. Watched to the
// end, it gives the hint once.
enum class Close { Button, BackKey };
class UIHintCloseTest : public UIHintTest, public testing::WithParamInterface<Close> {
protected:
    // The ad must be showing on entry and be gone on return, whichever way the parameter closes
    // it.
    void CloseTheAd() {
        ASSERT_EQ(network->showing(), SimulatedAdNetwork::Showing::Rewarded);
        if (GetParam() == Close::BackKey) {
            PressBack();
        } else {
            platform::Object* close = scene().Find("AdRewardedClose");
            ASSERT_NE(close, nullptr);
            Tap(*close);
        }
        ASSERT_EQ(network->showing(), SimulatedAdNetwork::Showing::None);
    }
};

TEST_P(UIHintCloseTest, AnAdClosedBeforeItsRewardGivesNothingAndAYesWhileTheNextLoadsWaitsForIt) {
    // The one-second load, ten times the usual delay, leaves time to press and answer yes before
    // the next ad is ready.
    Boot("always", 1080, 1920, 1.0);
    StartStage(12);
    PressHint();  // the free one
    FollowHint();
    WaitUntilSeated();
    ASSERT_TRUE(RunUntil([this] { return gm().adsManager->IsRewardedVideoReady(); }, 5));
    PressHint();
    Tap(hint().watch->gameObject());

    // The passes are chained: the ad closed in one pass was asked for by the yes of the pass
    // before, and the first by the tap above. The latest close, at 0.75 s of a 1 s countdown,
    // leaves about 0.25 s, which still clears the 0.15 s margin.
    for (double closeAt : {0.0, 0.2, 0.4, 0.6, 0.75}) {
        ASSERT_TRUE(
            RunUntil([this] { return network->showing() == SimulatedAdNetwork::Showing::Rewarded; }, 5))
            << "the ad after a close at " << closeAt << " s never played";
        RunSeconds(closeAt);
        // A tap takes a few frames to land: the close comes well before the countdown's end.
        ASSERT_GT(network->rewardedSecondsLeft(), 0.15) << closeAt;
        CloseTheAd();
        EXPECT_FALSE(hint().showing()) << "a close at " << closeAt << " s gave the hint";
        EXPECT_EQ(hint().hintsUsed, 1) << closeAt;
        EXPECT_FALSE(hint().buying());

        PressHint();
        ASSERT_TRUE(hint().asking()) << "a tap right after a close is taken for no fill";
        // Confirms the situation under test: had the ad loaded already, the yes would play it
        // without any wait.
        EXPECT_FALSE(gm().adsManager->IsRewardedVideoReady()) << "the next ad loaded at once";
        Tap(hint().watch->gameObject());
        EXPECT_TRUE(hint().waitingForAd());
        EXPECT_EQ(hint().questionText->text, UIHint::kLoading) << "the wait is said";
        EXPECT_FALSE(hint().showing()) << "given free while the next ad loads";
    }
    // This ad comes from the yes of the last pass. Watched to its end, it moves the count from 1
    // to 2, however many ads were closed before it.
    ASSERT_TRUE(RunUntil([this] { return network->showing() == SimulatedAdNetwork::Showing::Rewarded; }, 5));
    EXPECT_FALSE(hint().asking());
    WatchAdToTheEnd();
    EXPECT_TRUE(hint().showing());
    EXPECT_EQ(hint().hintsUsed, 2);
}

INSTANTIATE_TEST_SUITE_P(By, UIHintCloseTest, testing::Values(Close::Button, Close::BackKey),
                         [](const testing::TestParamInfo<Close>& info) {
                             // The returned text becomes part of the test's name, which may hold
                             // only letters, digits and underscores.
                             return info.param == Close::Button ? std::string("CloseButton")
                                                                : std::string("BackKey");
                         });

TEST_F(UIHintTest, UndoAndTheHintAreDimmedWhilePeopleWalkAndATapSaysWhy) {
    Boot("never");
    StartStage(12);
    game::UIGameplay& gameplay = hud();
    EXPECT_TRUE(Dimmed(gameplay.undo)) << "nothing to undo yet";
    EXPECT_FALSE(Dimmed(hint().button));
    // A dimmed control still takes the tap; it answers with a note instead of acting.
    Tap(gameplay.undo->gameObject());
    EXPECT_EQ(Note(), "Nothing to undo");

    PressHint();
    FollowHint();
    Step();
    // Guards the premise: if everyone were seated already, the checks below would test the wrong
    // state.
    ASSERT_NE(gm().checkDrop, gm().hasArrived) << "nobody walks";
    EXPECT_TRUE(Dimmed(gameplay.undo));
    EXPECT_TRUE(Dimmed(hint().button));
    for (platform::Object* control : {&gameplay.undo->gameObject(), &hint().button->gameObject()}) {
        Tap(*control);
        EXPECT_EQ(Note(), "Wait for everyone to sit") << control->name;
    }
    EXPECT_EQ(gameplay.undoCount, 0) << "the dimmed undo took a placement back";
    EXPECT_EQ(hint().hintsUsed, 1);
    EXPECT_FALSE(hint().showing());

    WaitUntilSeated();
    Step();
    EXPECT_FALSE(Dimmed(gameplay.undo));
    EXPECT_FALSE(Dimmed(hint().button));
    // Waits out the note's full display time, so that an empty note here means it expired, and the
    // empty note after the undo means none was raised.
    RunSeconds(gameplay.noteSeconds);
    EXPECT_EQ(Note(), "") << "the line stays";
    Tap(gameplay.undo->gameObject());
    EXPECT_EQ(gameplay.undoCount, 1);
    EXPECT_EQ(Note(), "");
}

// A rewarded ad covers the stage while it plays; the stage's penalties and lost stars are still there
// when the hint it paid for shows.
TEST_F(UIHintTest, AHintBoughtWithAnAdKeepsTheStagesPenalties) {
    Boot("always");
    StartStage(12);
    ASSERT_TRUE(RunUntil([this] { return gm().adsManager && gm().adsManager->IsRewardedVideoReady(); }, 5));
    game::UIManager& ui = *game::UIManager::Instance();
    PressHint();  // the free one
    FollowHint();
    WaitUntilSeated();
    const auto thresholds = game::StarRating::OfStageInPlay();
    ASSERT_TRUE(thresholds);
    const int penalties = (*thresholds)[0] + 1;  // the penalty past t0 costs the third star
    for (int k = 0; k < penalties; ++k) {
        ui.PlusUndo();
        ui.StarCountGameplay();
    }
    // Exactly one star must be lost before the ad, so that both a reset to three and a further
    // loss would show afterwards.
    ASSERT_EQ(ui.uiGameplay->shownStars(), 2);

    PressHint();
    Tap(hint().watch->gameObject());
    ASSERT_TRUE(hint().buying());
    WatchAdToTheEnd();
    ASSERT_TRUE(hint().showing());
    EXPECT_EQ(ui.UndoCount(), penalties);
    // bumpCount equals the full penalty count because every penalty here came through PlusUndo and
    // none from the undo button.
    EXPECT_EQ(ui.uiGameplay->bumpCount, penalties);
    EXPECT_EQ(ui.uiGameplay->shownStars(), 2);
    int shown = 0;
    for (platform::Object* s : ui.uiGameplay->starCount) shown += s->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(ui.currentState(), game::UIManager::kGameplay);
}

TEST_F(UIHintTest, WithNoFillALaterHintIsGivenAtOnce) {
    Boot("never");
    StartStage(12);
    PressHint();
    FollowHint();
    WaitUntilSeated();
    // The first hint is free in any case, so this second press is the one that meets the empty
    // network.
    PressHint();
    EXPECT_FALSE(hint().asking()) << "a network with no ad to give asks nothing";
    EXPECT_TRUE(hint().showing());
    EXPECT_EQ(network->rewardedShown(), 0);
    EXPECT_EQ(hint().hintsUsed, 2);
}

TEST_F(UIHintTest, AHintWhileAGroupIsHeldOrPeopleWalkDoesNothing) {
    Boot("never");
    StartStage(12);
    const std::vector<int> waiting = WaitingSlots();

    // Held through a direct call instead of the pointer, which has to stay free to press the hint
    // button.
    Slot(waiting[0]).Down();  // the joystick holds it, so the pointer is free for the button
    ASSERT_TRUE(gm().isDrag);
    PressHint();
    EXPECT_FALSE(hint().showing());
    Slot(waiting[0]).Up();  // let go away from the seats: it goes home
    ASSERT_FALSE(gm().isDrag);

    // The hint's own drop, then a press while its people walk.
    PressHint();
    FollowHint();
    Step();
    ASSERT_NE(gm().checkDrop, gm().hasArrived);
    PressHint();
    EXPECT_FALSE(hint().showing());
    // Three presses have been made by now: one while the group was held, one accepted and one
    // during the walk. A refused press leaves the free hint unspent.
    EXPECT_EQ(hint().hintsUsed, 1) << "only the hint before the walk counts";
    WaitUntilSeated();
    PressHint();
    EXPECT_TRUE(hint().showing());
}

TEST_F(UIHintTest, TheOutlineGoesAtTheNextDropAndAtTheNextUndo) {
    Boot("never");
    StartStage(12);
    // The hinted group is not known before the press, so slot 0 stands in for it. The check below
    // that this size is 1 keeps the comparison with the hinted group meaningful.
    const platform::Vec3 scale = Slot(0).child[0]->transform().localScale();
    PressHint();
    platform::Object* marked = hint().markedPiece();
    ASSERT_NE(marked, nullptr);
    Drags& group = *marked->GetComponent<Drags>();
    ASSERT_EQ(scale.x, 1.0f);
    RunSeconds(0.3);  // mid-pulse
    EXPECT_GT(group.child[0]->transform().localScale().x, scale.x);
    ASSERT_TRUE(OutlineShown());

    FollowHint();
    Step();
    EXPECT_FALSE(hint().showing());
    EXPECT_FALSE(OutlineShown()) << "gone at the drop";
    // Compared exactly, so the size has to be put back and not merely come close.
    EXPECT_EQ(group.child[0]->transform().localScale().x, scale.x) << "the pulse ends at the size it began";
    WaitUntilSeated();

    PressHint();
    ASSERT_TRUE(OutlineShown());
    // A Drop hint answers the state before the undo, so it goes with that state. A TakeBack mark
    // differs: it stays as long as its group is on the train.
    TapAt(platform::RectTransform::Of(game::UIManager::Instance()->uiGameplay->undo->gameObject())
              .screenRect()
              .center());
    EXPECT_FALSE(OutlineShown()) << "gone at the undo";
    EXPECT_FALSE(hint().showing());
}

TEST_F(UIHintTest, TheResultScreenShowsHowManyHintsTheStageTook) {
    Boot("never");
    StartStage(12);
    PressHint();
    FollowHint();
    WaitUntilSeated();
    // This hint is shown but never followed, and it still counts as used.
    PressHint();
    game::UIManager::Instance()->UIState(game::UIManager::kResult);
    Step();
    auto* line = game::UIManager::Instance()->resultScreen->GetComponentInChildren<game::HintCount>(true);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetComponent<platform::Text>()->text, "2 hints used");
}

struct Aspect {
    const char* name;
    int width, height;
};
// GoogleTest finds this function through the namespace of Aspect, so it must stay beside the type.
// It makes messages show the aspect's name in place of the raw bytes of the struct.
void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name; }

class UIHintAspectTest : public UIHintTest, public testing::WithParamInterface<Aspect> {
protected:
    /// The screen rectangle a world box (centre, half extents on the floor) covers, from its corners.
    platform::UiRect OnScreen(platform::Vec3 centre, float halfX, float halfZ) {
        platform::Camera& cam = *platform::Camera::main(scene());
        // The bounds start inside out, so the first projected corner sets all four.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (float dx : {-halfX, halfX})
            for (float dz : {-halfZ, halfZ})
                for (float dy : {0.0f, 1.6f}) {  // from the floor to a standing person's head
                    // All eight corners are projected, since under the camera's perspective the
                    // extreme point on each side may come from any of them. The result encloses
                    // the whole box and can be slightly larger than its outline on screen.
                    platform::Vec3 p = cam.WorldToScreenPoint(centre + platform::Vec3{dx, dy, dz});
                    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
                }
        return {{minX, minY}, {maxX, maxY}};
    }
    static bool Overlap(const platform::UiRect& a, const platform::UiRect& b) {
        // Rectangles that only touch do not overlap: one ending at x = 100 and another starting at
        // 100 are apart.
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
};

TEST_P(UIHintAspectTest, TheButtonAndTheLineCoverNoSeatAndNoWaitingGroup) {
    Boot("never", GetParam().width, GetParam().height);
    for (int stage : {1, 12, 20}) {
        StartStage(stage);
        hint().line->gameObject().SetActive(true);  // as a hint without a seating shows it
        Step();
        const platform::UiRect button = platform::RectTransform::Of(hint().button->gameObject()).screenRect();
        const platform::UiRect line = platform::RectTransform::Of(hint().line->gameObject()).screenRect();
        for (int n = 1; n <= 30; ++n) {
            // The half extents make a seat's box 1.5 by 1.9 world units on the floor, larger than
            // the 0.8 square used for a person below.
            platform::UiRect seat = OnScreen(Cell(n)->transform().position(), 0.75f, 0.95f);
            EXPECT_FALSE(Overlap(button, seat)) << "stage " << stage << ": the button covers seat " << n;
            EXPECT_FALSE(Overlap(line, seat)) << "stage " << stage << ": the line covers seat " << n;
        }
        for (int k : WaitingSlots())
            for (platform::Object* person : Slot(k).child) {
                platform::UiRect at = OnScreen(person->transform().position(), 0.4f, 0.4f);
                EXPECT_FALSE(Overlap(button, at)) << "stage " << stage << ": the button covers slot " << k;
            }
        hint().line->gameObject().SetActive(false);
        // This stage is abandoned midway, unlike one played to its result, so the game core is
        // reset by hand before the next StartStage.
        game::UIManager::Instance()->UIState(game::UIManager::kStageSelect);
        game::GameManager::Instance()->ResetGame();
        Step(3);
    }
}

// A thumb's size: 48 dp, a phone 1080 pixels wide being 360 dp; and clear of the top row's other
// controls, which close in on it as the canvas narrows on taller phones.
TEST_P(UIHintAspectTest, TheButtonIsThumbSizedAndClearOfTheTopRow) {
    Boot("never", GetParam().width, GetParam().height);
    StartStage(20);  // "Stage 20": the widest stage chip
    const platform::UiRect button = platform::RectTransform::Of(hint().button->gameObject()).screenRect();
    // At 1080 pixels wide a dp is 3 pixels, so the button must measure at least 144 pixels each
    // way, less half a pixel for rounding.
    const float dp = static_cast<float>(GetParam().width) / 360;
    EXPECT_GE(button.max.x - button.min.x, 48 * dp - 0.5f);
    EXPECT_GE(button.max.y - button.min.y, 48 * dp - 0.5f);
    game::UIGameplay& gameplay = hud();
    // The chip and the stars are measured by their parents, so that the whole plate counts and not
    // just the text or a single star.
    const std::pair<const char*, platform::Object*> row[] = {
        {"pause", &gameplay.pause->gameObject()},
        {"stage chip", &gameplay.currLevel->transform().parent()->gameObject()},
        {"stars", &gameplay.starCount[0]->transform().parent()->gameObject()},
    };
    for (auto [name, o] : row) {
        const platform::UiRect r = platform::RectTransform::Of(*o).screenRect();
        EXPECT_FALSE(Overlap(button, r)) << "the button overlaps the " << name;
        // The row must also stay within the sides of the screen, or it could clear the button by
        // being pushed off the edge.
        EXPECT_GE(r.min.x, 0);
        EXPECT_LE(r.max.x, static_cast<float>(GetParam().width)) << name << " is cut off";
    }
}

// All the sizes share one width, so the thumb size in pixels is the same for each, and only the
// growing height changes the layout.
INSTANTIATE_TEST_SUITE_P(
    Portrait, UIHintAspectTest,
    testing::Values(Aspect{"NineBySixteen", 1080, 1920}, Aspect{"NineByNineteenAndAHalf", 1080, 2340},
                    Aspect{"NineByTwenty", 1080, 2400}, Aspect{"NineByTwentyOne", 1080, 2520}),
    [](const testing::TestParamInfo<Aspect>& info) { return std::string(info.param.name); });

}  // namespace
