// Random input on the booted game, with the placement record's invariants checked after every frame:
// presses, drags and releases over groups, seats and empty ground, the HUD's undo, arrows and pause,
// the stick, the steering keys, leaving a stage; with one hand, and with a second finger acting while
// the first holds a group. After its random part each train is seated with correct drops and must
// leave. BOARDING_SOAK_TRAINS (default 30) sets the trains per run and BOARDING_SOAK_SEED (default 1)
// the one-hand run's seed; the two-hand run takes that seed + 1000. A failure names its seed and frame,
// so the run can be repeated. Every walker must reach its seat: one that is still on its way after 30
// seconds fails the run, naming who stands near it. Walks that needed the rescue of a stalled walker
// (planned again, or slid to the seat) are counted and printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/StageStarter.h"
#include "core/MobManager.h"
#include "pieces/Agent.h"
#include "pieces/BumpForecast.h"
#include "pieces/PlacementSolver.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/ui/Button.h"
#include "screens/UIGameplay.h"
#include "screens/UIPaused.h"
#include "screens/UISettings.h"
#include "soak/Hands.h"
#include "stages/Json.h"
#include "support/GameFixture.h"
#include "support/ShippedStages.h"

namespace {

using game::Drags;
using game::Drops;
using game::UIManager;
using platform::Object;
using platform::Vec2;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

const platform::Color kTakenRed = platform::Color::Bytes(255, 45, 45);

struct Figures {
    int trains = 0;
    long frames = 0;
    int drops = 0;      ///< placements seen, random and finishing
    int replanned = 0;  ///< walks whose path was planned again after a stall
    int slid = 0;       ///< walks that ended sliding to the seat
    int adsClosed = 0;  ///< ads a random tap brought up over play, closed to play on
    // The bump forecast made as each group was let go, against whom its walk then brushed.
    int forecastClear = 0, clearAndClear = 0;  ///< forecasts of 0, and of those walks none brushed
    int forecastSome = 0, someAndAsMany = 0;   ///< forecasts of k > 0, and walks that brushed k
    int walkedClear = 0, clearForecast = 0;    ///< walks that brushed none, and of those forecast 0
    int penaltyAgrees = 0;                     ///< walks whose penalty (or none) was the one forecast
};

class SoakTest : public testing_support::GameFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool twoHands() const { return GetParam(); }

    // ---------------------------------------------------------------- the invariants

    /// What the last frame ended with, for the checks of a departure.
    struct Before {
        int train = 1, state = -1, moved = 0, limitPlace = 0, checkDrop = 0, hasArrived = 0;
        size_t distinct = 0;
        bool inPlay = false;
        /// People not yet counted as arrived who are still short of their seats (or moving). The others
        /// stand at their seats and are counted at their walk watch's next poll, which may fall in the
        /// very frame in which an earlier arrival's win check sends the train off.
        int onTheWay = 0;
        int restartClicks = 0;
    };
    /// Clicks of the pause screen's restart, counted by a listener of the button itself: random taps
    /// reach it too.
    int restartClicks = 0;
    bool listening = false;
    void ListenForRestart() {
        if (listening) return;
        if (platform::Button* b = PauseScreen().restart) b->onClick.AddListener([this] { ++restartClicks; });
        listening = true;
    }

    int OnTheWay() {
        int n = 0;
        for (Object* o : record().blockPlaced)
            for (Object* p : o->GetComponent<Drags>()->child) {
                if (p->tag == "People") continue;
                auto* agent = p->GetComponent<platform::NavAgent>();
                if (!agent || agent->remainingDistance() > agent->stoppingDistance() ||
                    agent->velocity().SqrLength() > 0)
                    ++n;
            }
        return n;
    }

    void Frame() {
        Step();
        ++figures.frames;
        CountRescues();
        TallyForecasts();
        if (failure.empty()) CheckInvariants();
    }

    /// A group's walk is tallied once all its people have arrived; one taken back before is not.
    std::map<const Drags*, bool> walking;
    void TallyForecasts() {
        game::BumpForecast* forecast = game::BumpForecast::Instance;
        if (!forecast) return;
        for (Object* o : stages().pieceList) {
            const Drags* d = o ? o->GetComponent<Drags>() : nullptr;
            if (!d) continue;
            bool& on = walking[d];
            if (!d->isPlaced || !o->activeInHierarchy()) {
                on = false;
                continue;
            }
            bool arrived =
                std::all_of(d->child.begin(), d->child.end(), [](Object* p) { return p->tag == "People"; });
            if (!arrived) {
                on = true;
                continue;
            }
            if (!on) continue;
            on = false;
            const game::BumpForecast::Forecast* said = forecast->lastFor(*d);
            if (!said) continue;
            const int k = said->count(), brushed = static_cast<int>(forecast->brushedBy(*d).size());
            (k == 0 ? figures.forecastClear : figures.forecastSome)++;
            if (k == 0 && brushed == 0) ++figures.clearAndClear;
            if (k > 0 && brushed == k) ++figures.someAndAsMany;
            if (brushed == 0) ++figures.walkedClear, figures.clearForecast += k == 0;
            figures.penaltyAgrees += said->penalty == forecast->penalizedBy(*d);
        }
    }

    void CountRescues() {
        for (Object* o : stages().pieceList) {
            if (!o || !o->activeInHierarchy()) continue;
            for (Object* person : o->GetComponent<Drags>()->child) {
                auto* agent = person->GetComponent<game::Agent>();
                if (!agent) continue;
                int& seen = rescueSeen[agent];
                if (agent->rescueStep() >= 1 && seen < 1) ++figures.replanned;
                if (agent->rescueStep() >= 2 && seen < 2) ++figures.slid;
                seen = agent->rescueStep();
            }
        }
    }

    void Fail(const std::string& what) {
        if (!failure.empty()) return;
        std::ostringstream s;
        s << "seed " << seed << ", frame " << figures.frames << ", train " << figures.trains + 1 << ": "
          << what << "\n  repeat with BOARDING_SOAK_SEED=" << seed
          << " BOARDING_SOAK_TRAINS=" << figures.trains + 1;
        failure = s.str();
    }

    std::vector<Drops*> LayoutTaken() {
        game::Json& data = *game::Json::Instance;
        std::vector<Drops*> cells;
        for (size_t i = 0; i < 10; ++i)
            for (auto* row : {&data.isPlaced1, &data.isPlaced2, &data.isPlaced3})
                if ((*row)[i] == 0)
                    cells.push_back(gm().gridDrops[i + 10 * static_cast<size_t>(row - &data.isPlaced1)]);
        return cells;
    }

    void CheckInvariants() {
        auto& r = record();
        auto& g = gm();
        game::Json& data = *game::Json::Instance;
        UIManager& ui = *UIManager::Instance();
        const int state = ui.currentState();
        const bool inPlay = g.isGameplay && (state == UIManager::kGameplay || state == UIManager::kPaused);

        if (g.hasArrived < 0 || g.hasArrived > g.checkDrop)
            return Fail("hasArrived " + std::to_string(g.hasArrived) + " outside 0.." +
                        std::to_string(g.checkDrop));
        std::set<Drops*> taken(r.whereToDrop.begin(), r.whereToDrop.end());
        if (taken.size() != r.whereToDrop.size()) return Fail("the taken list holds a cell twice");
        if (r.moved < 0 || r.moved > data.limitPlace)
            return Fail("moved " + std::to_string(r.moved) + " outside 0.." +
                        std::to_string(data.limitPlace));

        int people = 0;
        for (int n : r.placed) people += n;
        size_t m = static_cast<size_t>(r.moved);
        if (r.blockPlaced.size() != m || r.lastPos.size() != m || r.placed.size() != m ||
            r.pieceMoved != r.moved)
            return Fail("the record's lists disagree with moved " + std::to_string(r.moved));
        if (r.lastPosChild.size() != static_cast<size_t>(people))
            return Fail("lastPosChild is not one entry per person");
        if (g.checkDrop != people)
            return Fail("checkDrop " + std::to_string(g.checkDrop) + " but " + std::to_string(people) +
                        " people placed");
        if (r.checkWin > r.moved) return Fail("checkWin above moved");
        std::set<Object*> groups(r.blockPlaced.begin(), r.blockPlaced.end());
        if (groups.size() != r.blockPlaced.size()) return Fail("a group is recorded twice");
        for (Object* o : r.blockPlaced) {
            Drags& d = *o->GetComponent<Drags>();
            if (!o->activeInHierarchy() || !d.isPlaced) return Fail(o->name + " is recorded but not placed");
            if (d.whereTo.size() != d.child.size())
                return Fail(o->name + " is recorded without a seat per person");
            for (Drops* cell : d.whereTo)
                if (!taken.count(cell))
                    return Fail(o->name + "'s " + cell->gameObject().name + " left the taken list");
        }

        bool anyHeld = false;
        int placedPieces = 0;
        for (Object* o : stages().pieceList) {
            if (!o || !o->activeInHierarchy()) continue;
            Drags& d = *o->GetComponent<Drags>();
            anyHeld |= d.held();
            if (d.isPlaced) {
                ++placedPieces;
                if (!groups.count(o)) return Fail(o->name + " is placed but not recorded");
            }
        }
        if (placedPieces != r.moved) return Fail("placed pieces and moved disagree");
        if (anyHeld != g.isDrag) return Fail("isDrag disagrees with the pieces in hand");
        if (!g.isDrag && !r.whereToDropTemp.empty()) return Fail("candidates stand while nothing is held");

        if (inPlay) {
            std::vector<Drops*> layout = LayoutTaken();
            if (r.whereToDrop.size() != layout.size() + static_cast<size_t>(people))
                return Fail("the taken list holds " + std::to_string(r.whereToDrop.size()) +
                            " cells, not the train's " + std::to_string(layout.size()) + " plus " +
                            std::to_string(people) + " placed people" + Describe());
            size_t bystanders = 0;
            for (Object* b : game::MobManager::Instance->Lists) bystanders += b->activeSelf();
            if (bystanders != layout.size())
                return Fail("the bystanders are not one per seat the train came with");
            for (Drops* cell : layout) {
                if (!taken.count(cell))
                    return Fail(cell->gameObject().name + " of a bystander left the taken list");
                if (cell->GetComponent<platform::MeshRenderer>()->material.color() != kTakenRed)
                    return Fail(cell->gameObject().name + " of a bystander is not red");
                for (Object* o : r.blockPlaced)
                    for (Drops* w : o->GetComponent<Drags>()->whereTo)
                        if (w == cell)
                            return Fail(o->name + " was seated on the bystander's " +
                                        cell->gameObject().name);
            }
        }

        // A departure: the train number moves on, or back to 1 when the last train ends the stage; leaving
        // from the pause screen goes to the main menu instead, and restarting the stage from there brings
        // the first train back without any train leaving, with a record as fresh as a new stage's.
        const bool restarted = restartClicks != before.restartClicks;
        if (restarted &&
            (g.checkDrop != 0 || g.hasArrived != 0 || r.moved != 0 || data.train != 1 || g.isDrag))
            return Fail("after a restart: train " + std::to_string(data.train) + ", moved " +
                        std::to_string(r.moved) + ", checkDrop " + std::to_string(g.checkDrop) +
                        ", hasArrived " + std::to_string(g.hasArrived));
        bool departed =
            data.train != before.train && before.inPlay && state != UIManager::kMainMenu && !restarted;
        if (departed) {
            ++figures.trains;
            if (before.moved != before.limitPlace ||
                before.distinct != static_cast<size_t>(before.limitPlace) || before.onTheWay > 0)
                return Fail("a train left with " + std::to_string(before.distinct) + " of " +
                            std::to_string(before.limitPlace) + " groups, " +
                            std::to_string(before.hasArrived) + " of " + std::to_string(before.checkDrop) +
                            " arrived, " + std::to_string(before.onTheWay) + " on the way");
        }
        bool left = (state == UIManager::kMainMenu || state == UIManager::kResult) && state != before.state;
        if (left && (g.checkDrop != 0 || g.hasArrived != 0 || !r.whereToDrop.empty() || r.moved != 0))
            return Fail("after the stage: checkDrop " + std::to_string(g.checkDrop) + ", hasArrived " +
                        std::to_string(g.hasArrived));

        if (r.moved > before.moved) figures.drops += r.moved - before.moved;
        before = {data.train,  state,        r.moved,       data.limitPlace,
                  g.checkDrop, g.hasArrived, groups.size(), inPlay};
        before.onTheWay = OnTheWay();
        before.restartClicks = restartClicks;
    }

    std::string Describe() {
        std::string s = " (stage " + std::to_string(stages().currStage + 1) + " train " +
                        std::to_string(game::Json::Instance->train) + "; taken";
        for (Drops* c : record().whereToDrop) s += " " + c->gameObject().name;
        s += "; placed";
        for (Object* o : record().blockPlaced) {
            s += " " + o->name + "[";
            for (Drops* c : o->GetComponent<Drags>()->whereTo) s += " " + c->gameObject().name;
            s += " ]";
        }
        return s + ")";
    }

    // ---------------------------------------------------------------- helpers

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }
    Vec2 AnyPoint() {
        return {static_cast<float>(Rand(0, input().screenWidth)),
                static_cast<float>(Rand(0, input().screenHeight))};
    }
    game::UIGameplay& Hud() { return *UIManager::Instance()->uiGameplay; }
    game::UIPaused& PauseScreen() {
        return *UIManager::Instance()->paused->GetComponentInChildren<game::UIPaused>(true);
    }
    int State() { return UIManager::Instance()->currentState(); }
    std::vector<Drags*> TrainPieces() {
        std::vector<Drags*> out;
        for (int k = 0; k < game::Json::Instance->limitPlace; ++k)
            if (Object* o = stages().pieceList[static_cast<size_t>(k)])
                out.push_back(o->GetComponent<Drags>());
        return out;
    }
    Drags* AnyPiece() {
        auto pieces = TrainPieces();
        return pieces.empty() ? nullptr
                              : pieces[static_cast<size_t>(Rand(0, static_cast<int>(pieces.size()) - 1))];
    }
    /// Seats the group may take now: one of its footings whose seats are all free, or else any footing.
    std::vector<int> SomeSeats(const Drags& d) {
        int variant = 0;
        for (int k = 0; k < game::Json::Instance->limitPlace; ++k)
            if (stages().pieceList[static_cast<size_t>(k)] == &d.gameObject())
                variant = game::Json::Instance->piece[static_cast<size_t>(k)];
        auto footings = game::PlacementSolver::Footings(variant);
        if (footings.empty()) return {1};
        game::PlacementSolver::SeatMask free = FreeSeats();
        std::vector<game::PlacementSolver::SeatMask> fitting;
        for (auto f : footings)
            if ((f & free) == f) fitting.push_back(f);
        auto& pick = fitting.empty() ? footings : fitting;
        auto mask = pick[static_cast<size_t>(Rand(0, static_cast<int>(pick.size()) - 1))];
        std::vector<int> seats;
        for (int n = 1; n <= game::SeatGrid::kSeats; ++n)
            if (mask & game::SeatGrid::Bit(n)) seats.push_back(n);
        return seats;
    }
    game::PlacementSolver::SeatMask FreeSeats() {
        game::PlacementSolver::SeatMask free = game::PlacementSolver::kAllSeats;
        for (Drops* cell : record().whereToDrop)
            for (int n = 1; n <= game::SeatGrid::kSeats; ++n)
                if (gm().gridDrops[static_cast<size_t>(n - 1)] == cell) free &= ~game::SeatGrid::Bit(n);
        return free;
    }
    void TapButton(int finger, platform::Button* b) {
        if (b && b->gameObject().activeInHierarchy())
            hands.Tap(finger, soak::Hands::CentreOf(b->gameObject()));
    }

    // ---------------------------------------------------------------- random input

    /// A press somewhere on a group, a wandering drag over seats or ground, a release.
    void WanderWithGroup(int finger) {
        Drags* d = AnyPiece();
        if (!d) return;
        auto grab = hands.GrabPoint(*d);
        hands.Down(finger, grab ? *grab : AnyPoint());
        hands.Frames(Rand(1, 3));
        for (int leg = Rand(0, 3); leg > 0; --leg) hands.Glide(finger, AnyPoint(), Rand(1, 12));
        hands.Frames(Rand(0, 5));
        hands.Up(finger);
    }
    /// A drop aimed at seats, free or not.
    void AimedDrop() {
        Drags* d = AnyPiece();
        if (!d || d->isPlaced) return;
        if (hands.Carry(*d, SomeSeats(*d))) hands.Frames(Rand(0, 3));
        hands.Up(0);
    }
    void WorkTheStick(int finger) {
        Vec2 c = hands.StickCentre();
        hands.Down(finger, c + Vec2{static_cast<float>(Rand(-20, 20)), static_cast<float>(Rand(-20, 20))});
        hands.Frames(Rand(1, 3));
        for (int leg = Rand(0, 4); leg > 0; --leg) {
            hands.Glide(finger,
                        c + Vec2{static_cast<float>(Rand(-120, 120)), static_cast<float>(Rand(-120, 120))},
                        Rand(1, 6));
            hands.Frames(Rand(0, 15));  // resting: the fixed steps steer
        }
        hands.Up(finger);
    }
    void SteerWithKeys() {
        static constexpr platform::Key keys[] = {platform::Key::Left, platform::Key::Right, platform::Key::Up,
                                                 platform::Key::Down};
        platform::Key k = keys[Rand(0, 3)];
        input().InjectKey(k, true);
        hands.Frames(Rand(1, 25));
        input().InjectKey(k, false);
    }
    void HudTap(int finger) {
        game::UIGameplay& hud = Hud();
        switch (Rand(0, 3)) {
            case 0:
                TapButton(finger, hud.undo);
                break;
            case 1:
                TapButton(finger, hud.leftArrow);
                break;
            case 2:
                TapButton(finger, hud.rightArrow);
                break;
            default:
                PauseAndResume(finger);
                break;
        }
    }
    void PauseAndResume(int finger) {
        if (Chance(0.5))
            TapButton(finger, Hud().pause);
        else
            scene().NotifyApplicationPause(true);  // the phone goes to the background
        hands.Frames(Rand(1, 10));
        if (State() == UIManager::kPaused) TapButton(finger, PauseScreen().resume);
    }
    void OneRandomAction() {
        switch (Rand(0, 9)) {
            case 0:
            case 1:
                WanderWithGroup(0);
                break;
            case 2:
            case 3:
                AimedDrop();
                break;
            case 4:
                hands.Tap(0, AnyPoint());
                break;
            case 5:
                WorkTheStick(0);
                break;
            case 6:
                SteerWithKeys();
                break;
            case 7:
                HudTap(0);
                break;
            case 8:
                hands.Frames(Rand(1, 40));
                break;
            default:
                if (twoHands())
                    SecondFingerWhileHolding();
                else
                    HudTap(0);
                break;
        }
    }
    /// The first finger holds a group (perhaps over seats) while the second works the stick or the HUD;
    /// the two lift in either order.
    void SecondFingerWhileHolding() {
        Drags* d = AnyPiece();
        if (!d) return;
        if (!d->isPlaced && Chance(0.5)) {
            hands.Carry(*d, SomeSeats(*d));
        } else {
            auto grab = hands.GrabPoint(*d);
            hands.Down(0, grab ? *grab : AnyPoint());
            hands.Frames(2);
        }
        if (Chance(0.5))
            WorkTheStick(1);
        else
            HudTap(1);
        if (Chance(0.5)) {
            hands.Up(0);
            hands.Frames(Rand(0, 4));
        }
        hands.Frames(Rand(0, 4));
        hands.LiftAll();
    }

    // ---------------------------------------------------------------- finishing a train

    bool WaitFor(const std::function<bool()>& done, double seconds, const std::string& what) {
        if (Within(done, seconds)) return true;
        Fail(what + Walkers());
        return false;
    }
    bool Within(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30) && !done(); ++i) Frame();
        return done();
    }
    bool Seated() { return gm().checkDrop == gm().hasArrived && gm().canUndo; }
    /// Waits until nobody walks. A walker that never reaches its seat would hold the train for good.
    bool AllSeated() {
        return WaitFor([this] { return Seated(); }, 30, "a walker never reached its seat");
    }
    /// Who is still on the way, where, and who stands near.
    std::string Walkers() {
        platform::Animator* train = stages().anim;
        std::string s = " (stage " + std::to_string(stages().currStage + 1) + " train " +
                        std::to_string(game::Json::Instance->train) + ", screen " + std::to_string(State()) +
                        ", train state " + (train ? train->currentStateName() : "-") + ", time scale " +
                        std::to_string(scene().time().timeScale) + ", " + std::to_string(gm().hasArrived) +
                        " of " + std::to_string(gm().checkDrop) + " arrived";
        for (Object* o : record().blockPlaced) {
            Drags& d = *o->GetComponent<Drags>();
            for (size_t i = 0; i < d.child.size(); ++i) {
                Object* p = d.child[i];
                if (p->tag == "People") continue;
                auto* agent = p->GetComponent<platform::NavAgent>();
                platform::Vec3 at = p->transform().position();
                char line[200];
                std::snprintf(line, sizeof line, "; %s person %zu at (%.1f, %.1f) for %s, %.2f left",
                              o->name.c_str(), i, at.x, at.z,
                              i < d.whereTo.size() ? d.whereTo[i]->gameObject().name.c_str() : "?",
                              agent ? agent->remainingDistance() : -1.0f);
                s += line;
                for (auto* near : scene().FindObjectsOfType<platform::NavAgent>()) {
                    Object& q = near->gameObject();
                    platform::Vec3 w = q.transform().position();
                    float dx = w.x - at.x, dz = w.z - at.z;
                    if (&q == p || dx * dx + dz * dz > 4.0f) continue;
                    std::snprintf(
                        line, sizeof line, ", near %s of %s at (%.1f, %.1f)", q.name.c_str(),
                        q.transform().parent() ? q.transform().parent()->gameObject().name.c_str() : "-", w.x,
                        w.z);
                    s += line;
                }
            }
        }
        return s + ")";
    }

    /// Back to play with nothing in hand, the train standing ready: hands lifted, pause ended, a stage
    /// started if the random part left it.
    void BackToPlay() {
        hands.LiftAll();
        hands.Frames(2);
        // A train the random part seated may leave meanwhile, the last one with the result screen
        // following a moment later: then it is the next train's, or the next stage's, turn.
        for (int tries = 0; tries < 4 && failure.empty(); ++tries) {
            CloseAnyAd();
            if (State() == UIManager::kPaused) {
                // A settings panel a random tap opened lies over the pause screen's buttons.
                for (auto* settings :
                     UIManager::Instance()->paused->GetComponentsInChildren<game::UISettings>())
                    if (settings->gameObject().activeInHierarchy()) TapButton(0, settings->close);
                TapButton(0, PauseScreen().resume);
                hands.Frames(2);
                // A stage is only ever started from outside play; over the pause screen it would start
                // on top of the stage still open below.
                if (State() == UIManager::kPaused) continue;
            }
            if (State() != UIManager::kGameplay) StartAnyStage();
            Within([this] { return gm().isGameplay || State() != UIManager::kGameplay; }, 20);
            if (State() != UIManager::kGameplay) continue;
            if (!gm().isGameplay) return Fail("play never opened" + Walkers());
            hands.Frames(35);  // the groups slide into their slots
            if (gm().isGameplay && State() == UIManager::kGameplay) return;
        }
        Fail("play never opened" + Walkers());
    }
    /// An ad a random tap brought up (the hint button's rewarded ad, or an interstitial) covers play:
    /// closed as a player closes it, with its close button once it shows (an interstitial's after a
    /// few seconds, a rewarded ad's at once, forgoing the reward).
    void CloseAnyAd() {
        auto* network = scene().GetSystem<platform::SimulatedAdNetwork>();
        if (!network) return;
        for (int second = 0; second < 30 && network->showing() != platform::SimulatedAdNetwork::Showing::None;
             ++second) {
            if (network->CloseShownAd()) {
                ++figures.adsClosed;
                hands.Frames(3);
                continue;
            }
            hands.Frames(30);
        }
        if (network->showing() != platform::SimulatedAdNetwork::Showing::None)
            Fail("an ad covering play never closed" + Walkers());
    }
    void StartAnyStage() {
        app::StageStarter::StartStage(Rand(1, testing_support::ShippedStages()));
        hands.Frames(2);
    }

    /// Seats the rest of the train with correct drops (undoing everything first when the groups left
    /// cannot all be seated any more), then waits for it to leave.
    void FinishTrain() {
        BackToPlay();
        if (!failure.empty()) return;
        const int train = game::Json::Instance->train;
        if (!AllSeated()) return;
        auto seating = SeatingOfTheRest();
        if (!seating) {
            for (int guard = 0; record().moved > 0 && guard < 10 && failure.empty(); ++guard) {
                TapButton(0, Hud().undo);
                if (!AllSeated()) return;
            }
            seating = SeatingOfTheRest();
        }
        if (!seating) return Fail("no seating for the train's groups, nothing placed");
        // The player zooms out to see the groups and the seats together.
        platform::Camera::main(scene())->orthographicSize = 16;
        for (auto& [piece, seats] : *seating) {
            // The pool hands the same pieces out again for the next train.
            if (game::Json::Instance->train != train) break;
            if (piece->isPlaced) continue;
            if (!hands.DropOnto(*piece, seats)) {
                std::string on;
                for (int n : seats) on += " " + std::to_string(n);
                platform::Vec3 p = piece->transform().position();
                char where[160];
                std::snprintf(where, sizeof where, " at (%.1f, %.1f), %s, state %d, isGameplay %d, isDrag %d",
                              p.x, p.z, hands.GrabPoint(*piece) ? "pressable" : "not pressable", State(),
                              gm().isGameplay, gm().isDrag);
                return Fail("could not seat " + piece->gameObject().name + " on" + on + where + Describe());
            }
            if (!AllSeated()) return;
        }
        WaitFor([&] { return game::Json::Instance->train != train; }, 30, "the train never left");
        hands.Frames(10);
    }

    /// The train's unplaced groups and their seats, far rows first, around the groups already seated.
    std::optional<std::vector<std::pair<Drags*, std::vector<int>>>> SeatingOfTheRest() {
        game::Json& data = *game::Json::Instance;
        std::vector<int> variants;
        std::vector<Drags*> pieces;
        for (int k = 0; k < data.limitPlace; ++k) {
            Object* o = stages().pieceList[static_cast<size_t>(k)];
            if (!o) continue;
            Drags* d = o->GetComponent<Drags>();
            if (d->isPlaced) continue;
            pieces.push_back(d);
            variants.push_back(data.piece[static_cast<size_t>(k)]);
        }
        auto found = game::PlacementSolver(variants, FreeSeats()).FindPlacement();
        if (!found) return std::nullopt;
        std::vector<std::pair<Drags*, std::vector<int>>> out;
        for (size_t i = 0; i < pieces.size(); ++i) out.push_back({pieces[i], (*found)[i]});
        std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.second < b.second; });
        return out;
    }

    void Run(unsigned runSeed, int trains) {
        seed = runSeed;
        rng.seed(seed);
        ListenForRestart();
        StartAnyStage();
        while (figures.trains < trains && failure.empty()) {
            BackToPlay();
            for (int actions = Rand(4, 14); actions > 0 && failure.empty(); --actions) {
                if (State() != UIManager::kGameplay && State() != UIManager::kPaused) break;
                OneRandomAction();
                // Now and then the player leaves the stage from the pause screen, perhaps holding a group.
                if (Chance(0.01)) {
                    if (twoHands() && Chance(0.5))
                        WanderWithGroupHeldAndLeave();
                    else
                        LeaveStage(0);
                }
            }
            FinishTrain();
        }
    }
    void LeaveStage(int finger) {
        TapButton(finger, Hud().pause);
        hands.Frames(3);
        if (State() == UIManager::kPaused) TapButton(finger, PauseScreen().backMenu);
    }
    void WanderWithGroupHeldAndLeave() {
        Drags* d = AnyPiece();
        if (!d) return;
        auto grab = hands.GrabPoint(*d);
        if (!grab) return;
        hands.Down(0, *grab);
        hands.Glide(0, AnyPoint(), 6);
        LeaveStage(1);
        hands.LiftAll();
    }

    soak::Hands hands{scene(), [this] { Frame(); }};
    std::mt19937 rng;
    unsigned seed = 0;
    Before before;
    Figures figures;
    std::map<game::Agent*, int> rescueSeen;
    std::string failure;
};

TEST_P(SoakTest, RandomInputKeepsThePlacementRecordWhole) {
    const int trains = EnvInt("BOARDING_SOAK_TRAINS", 30);
    const unsigned seed = static_cast<unsigned>(EnvInt("BOARDING_SOAK_SEED", 1)) + (twoHands() ? 1000u : 0u);
    Run(seed, trains);
    EXPECT_EQ(failure, "");
    // At least: random drops now and then seat a whole train themselves just before the run's last
    // train is seated on purpose, and both departures count.
    EXPECT_GE(figures.trains, trains) << "seed " << seed;
    std::printf(
        "soak (%s): seed %u, %d trains, %ld frames, %d drops, %d walks planned again, %d slid to the seat, "
        "%d ads closed\n",
        twoHands() ? "two hands" : "one hand", seed, figures.trains, figures.frames, figures.drops,
        figures.replanned, figures.slid, figures.adsClosed);
    std::printf(
        "soak forecast: of %d forecasts of 0, %d walks bumped nobody; of %d forecasts of k > 0, %d bumped "
        "k; of %d walks that bumped nobody, %d were forecast 0; the penalty as forecast on %d\n",
        figures.forecastClear, figures.clearAndClear, figures.forecastSome, figures.someAndAsMany,
        figures.walkedClear, figures.clearForecast, figures.penaltyAgrees);
}

INSTANTIATE_TEST_SUITE_P(Hands, SoakTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TwoHands" : "OneHand"; });

}  // namespace
