#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/StageStarter.h"
#include "core/GameManager.h"
#include "core/MouseStatus.h"
#include "input/CameraController.h"
#include "pieces/BumpForecast.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/ObjectRayCast.h"
#include "pieces/PlacementSolver.h"
#include "platform/log/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SimulatedAdNetwork.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/ScrollSnapping.h"
#include "screens/StageButton.h"
#include "screens/UIGameplay.h"
#include "screens/UIManager.h"
#include "screens/UIMenu.h"
#include "screens/UIResult.h"
#include "screens/UIStageSelect.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace app {

using game::GameManager;
using game::Json;
using game::StageManager;
using platform::Routine;
using platform::Vec2;
using platform::Vec3;
using platform::Wait;

namespace {

constexpr float kSeatHeight = 0.1f;
// Every wait counts frames, never seconds of a clock: on a slow machine a real-time wait would end after
// fewer frames than the game needs, and the run would act too early.
constexpr int kFramesPerSecond = 30;
constexpr int kStateFrames = 5 * kFramesPerSecond;  ///< a screen switch, at most
constexpr int kGlideFrames = 3 * kFramesPerSecond;  ///< a page of the stage select gliding into place
constexpr int kSlideFrames = 33;                    ///< the pieces sliding into their slots (1.1 s)
constexpr int kAdCloseTries = 10;                   ///< one a second while an interstitial shows

/// Where a ray meets the horizontal plane at `height`; nothing when it runs parallel or away.
std::optional<Vec3> OnPlane(Vec3 origin, Vec3 direction, float height) {
    if (std::fabs(direction.y) < 1e-5f) return std::nullopt;
    float t = (height - origin.y) / direction.y;
    if (t < 0) return std::nullopt;
    return origin + direction * t;
}

int Penalties() {
    game::UIManager* ui = game::UIManager::Instance();
    return ui && ui->uiGameplay ? ui->uiGameplay->undoCount : 0;
}

}  // namespace

void AutoPlayer::Start() { StartRoutine(Run()); }

void AutoPlayer::Say(const std::string& line) {
    if (report) report(line);
}

void AutoPlayer::TracePointer(const char* what, const std::string& target) {
    if (!tracePointer) return;
    char line[160];
    std::snprintf(line, sizeof line, "pointer %s %.1f %.1f %s", what, pointer_.x,
                  static_cast<float>(input().screenHeight) - pointer_.y, target.c_str());
    Say(line);
}

void AutoPlayer::TraceSeats() {
    GameManager* gm = GameManager::Instance();
    game::MouseStatus* record = game::MouseStatus::Instance;
    auto* cam = platform::Camera::main(scene());
    if (!tracePointer || !gm || !record || !cam) return;
    for (int seat = 1; seat <= game::PlacementSolver::kSeats; ++seat) {
        game::Drops* cell = gm->gridDrops[static_cast<size_t>(seat - 1)];
        if (!cell) continue;
        bool taken = std::find(record->whereToDrop.begin(), record->whereToDrop.end(), cell) !=
                     record->whereToDrop.end();
        Vec3 s = cam->WorldToScreenPoint(cell->transform().position());
        char line[120];
        std::snprintf(line, sizeof line, "seat %d %.1f %.1f %s", seat, s.x,
                      static_cast<float>(input().screenHeight) - s.y, taken ? "taken" : "free");
        Say(line);
    }
}

void AutoPlayer::TraceForecast(const game::Drags& drags) {
    game::BumpForecast* forecast = game::BumpForecast::Instance;
    if (!traceForecast || !forecast) return;
    const game::BumpForecast::Forecast* said = forecast->lastFor(drags);
    const std::vector<platform::Object*> bumped = forecast->brushedBy(drags);
    std::string line = "forecast " + (said ? std::to_string(said->count()) : std::string("-")) + " bumped " +
                       std::to_string(bumped.size()) + " " + drags.gameObject().name + ":";
    auto names = [](const std::vector<platform::Object*>& people) {
        std::string s;
        for (const platform::Object* p : people) s += " " + p->name;
        return s.empty() ? std::string(" none") : s;
    };
    if (said) line += names(said->people) + " /";
    line += names(bumped) + "; penalty";
    if (said) line += said->penalty ? " forecast" : " not forecast";
    Say(line + (forecast->penalizedBy(drags) ? ", paid" : ", not paid"));
}

void AutoPlayer::Fail(const std::string& why) {
    failed_ = true;
    Say("autoplay: " + why);
    Say("  " + Snapshot());
}

std::string AutoPlayer::Snapshot() const {
    // What a failing run leaves behind, so a stuck train can be read from the report alone.
    GameManager* gm = GameManager::Instance();
    game::MouseStatus* record = game::MouseStatus::Instance;
    Json* data = Json::Instance;
    StageManager* stages = StageManager::Instance();
    if (!gm || !record || !data || !stages) return "no game core";
    std::string s = "train " + std::to_string(data->train) + ", limitPlace " +
                    std::to_string(data->limitPlace) + ", moved " + std::to_string(record->moved) +
                    ", checkWin " + std::to_string(record->checkWin) + ", checkDrop " +
                    std::to_string(gm->checkDrop) + ", hasArrived " + std::to_string(gm->hasArrived) +
                    ", isGameplay " + std::to_string(gm->isGameplay);
    for (platform::Object* piece : stages->pieceList) {
        if (!piece) continue;
        auto* d = piece->GetComponent<game::Drags>();
        s += "\n  " + piece->name + (d && d->isPlaced ? " placed" : " waiting");
        if (!d) continue;
        for (platform::Object* person : d->child) {
            Vec3 p = person->transform().position();
            auto* agent = person->GetComponent<platform::NavAgent>();
            char line[200];
            std::snprintf(line, sizeof line,
                          "\n    %s at (%.2f, %.2f, %.2f) tag %s agent %s on-mesh %d pending %d left %.2f",
                          person->name.c_str(), p.x, p.y, p.z, person->tag.c_str(),
                          agent && agent->isActiveAndEnabled() ? "on" : "off",
                          agent ? agent->isOnNavMesh() : 0, agent ? agent->pathPending() : 0,
                          agent ? agent->remainingDistance() : -1.0f);
            s += line;
        }
    }
    return s;
}

Routine AutoPlayer::Frames(int n) {
    for (int i = 0; i < n; ++i) co_await Wait::NextFrame();
}

Routine AutoPlayer::Run() {
    co_await StartRoutine(StageStarter::WaitForBoot(time()));
    for (int stage = firstStage; stage <= lastStage && !failed_; ++stage)
        co_await StartRoutine(PlayStage(stage));
    finished_ = true;
}

Routine AutoPlayer::PlayStage(int stage) {
    double began = time().time;
    co_await StartRoutine(EnterStage(stage));
    if (failed_) co_return;
    Json* data = Json::Instance;
    if (!data || !data->IsStagePlayable(stage - 1) || !GameManager::Instance() ||
        StageManager::Instance()->currStage != stage - 1) {
        Fail("stage " + std::to_string(stage) + " did not start");
        co_return;
    }
    penalties_ = 0;
    for (int train = 1; train <= 3 && !failed_; ++train) co_await StartRoutine(PlayTrain(stage, train));
    if (failed_) co_return;
    int penalties = penalties_;
    rated_ = -1;
    co_await StartRoutine(LeaveResult());
    // This play's rating, as the result screen showed it: the stored figure is the best of every run
    // on this store, so a replay on an old store would report stars this play did not earn.
    platform::KeyValueStore* store = scene().store();
    int stars = rated_ >= 0 ? rated_ : store ? store->GetInt("Level" + std::to_string(stage), 0) : 0;
    Say("stage " + std::to_string(stage) + ": cleared, " + std::to_string(stars) + " stars, " +
        std::to_string(penalties) + " penalties, " + std::to_string(static_cast<int>(time().time - began)) +
        " s");
    co_await StartRoutine(Frames(15));
}

Routine AutoPlayer::Tap(platform::Object& target) {
    auto* rect = target.GetComponent<platform::RectTransform>();
    if (!rect) {
        Fail("cannot tap " + target.name + ": it is not on the screen");
        co_return;
    }
    co_await StartRoutine(MovePointer(rect->screenRect().center(), 2));
    if (tracePointer) {
        platform::UiRect r = rect->screenRect();
        float h = static_cast<float>(input().screenHeight);
        char line[160];
        std::snprintf(line, sizeof line, "button %.1f %.1f %.1f %.1f %s", r.min.x, h - r.max.y, r.max.x,
                      h - r.min.y, target.name.c_str());
        Say(line);
    }
    TracePointer("press", target.name);
    input().InjectMouseButton(0, true);
    co_await StartRoutine(Frames(2));
    TracePointer("release", target.name);
    input().InjectMouseButton(0, false);
    co_await StartRoutine(Frames(2));
}

Routine AutoPlayer::WaitForState(int state, int frames) {
    game::UIManager* ui = game::UIManager::Instance();
    for (int i = 0; i < frames && ui && ui->currentState() != state; ++i) co_await Wait::NextFrame();
}

Routine AutoPlayer::EnterStage(int stage) {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui || !ui->mainMenu || !ui->stageSelect) {
        StageStarter::StartStage(stage);  // no screens: start it as --start-stage does
        co_return;
    }
    if (ui->currentState() == game::UIManager::kMainMenu) {
        auto* menu = ui->mainMenu->GetComponentInChildren<game::UIMenu>(true);
        if (!menu || !menu->playButton) {
            Fail("the main menu has no Play button");
            co_return;
        }
        // On a first run Play goes straight into the first stage not yet cleared, with the tutorial.
        co_await StartRoutine(Tap(menu->playButton->gameObject()));
        co_await StartRoutine(Frames(5));
        StageManager* stages = StageManager::Instance();
        if (ui->currentState() == game::UIManager::kGameplay && stages && stages->currStage != stage - 1) {
            Fail("stage " + std::to_string(stage) + " is locked: a first run begins at stage " +
                 std::to_string(stages->currStage + 1));
            co_return;
        }
    }
    if (ui->currentState() == game::UIManager::kStageSelect) {
        game::StageButton* button = ui->stageButton(stage - 1);
        auto* clickable = button ? button->GetComponent<platform::Button>() : nullptr;
        if (!clickable) {
            Fail("no button for stage " + std::to_string(stage));
            co_return;
        }
        if (!clickable->interactable) {
            Fail("stage " + std::to_string(stage) + " is locked: clear stage " + std::to_string(stage - 1) +
                 " first");
            co_return;
        }
        co_await StartRoutine(TurnPagesTo(button->gameObject()));
        if (failed_) co_return;
        co_await StartRoutine(Tap(button->gameObject()));
    }
    co_await StartRoutine(WaitForState(game::UIManager::kGameplay, kStateFrames));
    if (ui->currentState() != game::UIManager::kGameplay)
        Fail("stage " + std::to_string(stage) + " did not open");
}

bool AutoPlayer::OnScreen(platform::Object& target) const {
    auto* rect = target.GetComponent<platform::RectTransform>();
    if (!rect) return false;
    platform::UiRect r = rect->screenRect();
    return r.min.x >= 0 && r.min.y >= 0 && r.max.x <= input().screenWidth && r.max.y <= input().screenHeight;
}

Routine AutoPlayer::TurnPagesTo(platform::Object& target) {
    // A returning player finds the stage select on whatever page it was left at: they turn pages with
    // the arrows towards the stage until its button is in view and the page has come to rest.
    game::UIManager* ui = game::UIManager::Instance();
    auto* pages = ui->stageSelect->GetComponentInChildren<game::ScrollSnapping>(true);
    auto* rect = target.GetComponent<platform::RectTransform>();
    if (!rect) {
        Fail("cannot find " + target.name + " on the stage select");
        co_return;
    }
    const int turns = pages ? pages->pages() + 1 : 0;
    for (int turn = 0; turn <= turns; ++turn) {
        for (int f = 0; f < kGlideFrames && pages && pages->gliding(); ++f) co_await Wait::NextFrame();
        if (OnScreen(target)) co_return;
        if (!pages || turn == turns) break;
        bool ahead = rect->screenRect().center().x > input().screenWidth * 0.5f;
        platform::Object* arrow = pages->currPage[ahead ? 0 : 1];
        if (!arrow || !arrow->activeInHierarchy()) break;
        co_await StartRoutine(Tap(*arrow));
    }
    Fail(target.name + " never came into view on the stage select");
}

Routine AutoPlayer::LeaveResult() {
    game::UIManager* ui = game::UIManager::Instance();
    if (!ui || !ui->resultComponent()) co_return;
    co_await StartRoutine(WaitForState(game::UIManager::kResult, 10 * kFramesPerSecond));
    if (ui->currentState() != game::UIManager::kResult) co_return;
    co_await StartRoutine(Frames(2 * kFramesPerSecond));  // the stars pop in one after another
    rated_ = 0;
    for (platform::Object* star : ui->resultComponent()->starRes)
        rated_ += star && star->activeSelf() ? 1 : 0;
    if (ui->resultComponent()->next) co_await StartRoutine(Tap(ui->resultComponent()->next->gameObject()));
    co_await StartRoutine(WaitForState(game::UIManager::kStageSelect, kStateFrames));
    // Every third Next brings an interstitial; like a player, wait until it may be closed, then close it.
    if (auto* network = scene().GetSystem<platform::SimulatedAdNetwork>()) {
        co_await StartRoutine(Frames(3));
        // The close button appears after a few seconds of the ad; try it once a second, as a player would.
        for (int tries = 0;
             tries < kAdCloseTries && network->showing() != platform::SimulatedAdNetwork::Showing::None;
             ++tries) {
            co_await StartRoutine(Frames(kFramesPerSecond));
            if (network->CloseShownAd()) co_await StartRoutine(Frames(3));
        }
    }
}

Routine AutoPlayer::PlayTrain(int stage, int train) {
    GameManager* gm = GameManager::Instance();
    Json* data = Json::Instance;
    StageManager* stages = StageManager::Instance();
    const long deadline = time().frameCount + trainTimeoutFrames;
    std::string name = "stage " + std::to_string(stage) + " train " + std::to_string(train);

    while (!(gm->isGameplay && data->train == train)) {
        if (time().frameCount > deadline) {
            Fail(name + ": play never opened");
            co_return;
        }
        co_await Wait::NextFrame();
    }
    co_await StartRoutine(Frames(kSlideFrames));  // the pieces slide into their slots
    TraceSeats();

    // Each drop is planned afresh from where everybody stands, so the plan follows the train as it fills.
    for (int left = data->limitPlace; left > 0; --left) {
        game::DropPlanner::Drop drop;
        if (byHints) {
            co_await StartRoutine(hints_.Ask());
            if (!hints_.failure().empty()) {
                Fail(name + ": " + hints_.failure());
                co_return;
            }
            drop.slot = hints_.slot();
            drop.seats = hints_.seats();
        } else {
            game::DropPlanner::Plan plan = PlanDrops();
            if (plan.drops.empty()) {
                Fail(name + ": the solver finds no seating");
                co_return;
            }
            drop = plan.drops.front();
        }
        platform::Object* piece = stages->pieceList[static_cast<size_t>(drop.slot)];
        if (!piece) {
            Fail(name + ": slot " + std::to_string(drop.slot) + " is empty");
            co_return;
        }
        if (joystick) {
            co_await StartRoutine(pilot_.PlacePiece(*piece, drop.seats));
            if (!pilot_.failure().empty()) {
                Fail(name + ": " + pilot_.failure());
                co_return;
            }
        } else {
            co_await StartRoutine(DropPiece(*piece, drop.seats));
        }
        if (failed_) co_return;
        // One group walks at a time: walking people cannot bump seated ones that are not seated yet, two
        // groups crossing in an aisle can block each other, and a player waits for the walk to end anyway.
        while (gm->checkDrop != gm->hasArrived && data->train == train) {
            penalties_ = std::max(penalties_, Penalties());
            if (time().frameCount > deadline) {
                Fail(name + ": people never reached their seats");
                co_return;
            }
            co_await Wait::NextFrame();
        }
        if (auto* drags = piece->GetComponent<game::Drags>()) TraceForecast(*drags);
    }
    // The train leaves once everybody has arrived; then the next one comes (or the stage ends).
    while (data->train == train && (train < 3 || gm->isGameplay || game::MouseStatus::Instance->moved > 0)) {
        penalties_ = std::max(penalties_, Penalties());
        if (time().frameCount > deadline) {
            Fail(name + ": the train never departed");
            co_return;
        }
        co_await Wait::NextFrame();
    }
    Say(name + ": departed, " + std::to_string(Penalties()) + " penalties so far");
}

game::DropPlanner::Plan AutoPlayer::PlanDrops() {
    game::BumpForecast* forecast = game::BumpForecast::Instance;
    return forecast ? forecast->PlanDrops() : game::DropPlanner::Plan{};
}

Routine AutoPlayer::DropPiece(platform::Object& piece, std::vector<int> seats) {
    auto* drags = piece.GetComponent<game::Drags>();
    auto* cam = platform::Camera::main(scene());
    if (!drags || !cam) {
        Fail("no piece or camera to drag with");
        co_return;
    }
    Vec3 view = cam->transform().position();
    FrameDrag(*cam, piece.transform().position(), SeatPosition(seats[0]));
    // A replay of the touches alone cannot pan the view: say so when this drag needed it.
    if (cam->transform().position().z != view.z) TracePointer("pan", piece.name);
    co_await Wait::NextFrame();
    for (int attempt = 1; attempt <= 3 && !drags->isPlaced; ++attempt) {
        Vec3 grab = cam->WorldToScreenPoint(GrabPoint(*drags, *cam));
        co_await StartRoutine(MovePointer({grab.x, grab.y}, 1));
        TracePointer("press", piece.name);
        input().InjectMouseButton(0, true);
        co_await StartRoutine(Frames(3));  // press, then drag steps: the ghosts cast
        // Picking a group up brings the view home; the aim holds once it is there.
        auto* view = cam->GetComponent<game::CameraController>();
        for (int wait = 0; wait < 30 && view && view->easingHome(); ++wait) co_await Wait::NextFrame();
        if (auto aim = AimForSeat(*drags, *cam, seats[0])) co_await StartRoutine(MovePointer(*aim, 12));
        for (int wait = 0; wait < 10 && !GhostsOver(*drags, seats); ++wait) co_await Wait::NextFrame();
        std::string before = DescribeDrop(*drags, seats);
        TracePointer("release", piece.name);
        input().InjectMouseButton(0, false);
        co_await StartRoutine(Frames(2));
        if (!drags->isPlaced)
            Say("  attempt " + std::to_string(attempt) + " on " + piece.name + " sent back:" + before);
    }
    if (!drags->isPlaced) Fail("could not place " + piece.name);
}

std::optional<Vec2> AutoPlayer::AimForSeat(const game::Drags& drags, platform::Camera& cam, int seat) const {
    // The ghosts ride rigidly with the piece, and the piece with the pointer: the offset between where
    // the first ghost's ray and the pointer's ray meet the floor stays fixed during the drag.
    if (drags.ghost.empty()) return std::nullopt;
    platform::Ray pointerRay = cam.ScreenPointToRay(pointer_);
    auto pointerFloor = OnPlane(pointerRay.origin, pointerRay.direction, kSeatHeight);
    auto ghostFloor = OnPlane(drags.ghost[0]->transform().position(), drags.mouseRays.direction, kSeatHeight);
    if (!pointerFloor || !ghostFloor) return std::nullopt;
    Vec3 aim = cam.WorldToScreenPoint(SeatPosition(seat) - (*ghostFloor - *pointerFloor));
    return Vec2{aim.x, aim.y};
}

std::string AutoPlayer::DescribeDrop(const game::Drags& drags, const std::vector<int>& seats) const {
    // What a drop that is sent back had under it: for each person its seat and the cell its ghost is
    // over, then the candidate list, so a failing run can be read from its report alone.
    std::string s = " ghosts";
    for (size_t i = 0; i < seats.size() && i < drags.ghostRayCast.size(); ++i) {
        const game::ObjectRayCast* c = drags.ghostRayCast[i];
        s += " " + std::to_string(seats[i]) + "->" +
             (c && c->hitObject ? c->hitObject->name : std::string("-"));
    }
    s += "; candidates";
    for (game::Drops* d : game::MouseStatus::Instance->whereToDropTemp) s += " " + d->gameObject().name;
    if (!drags.isActive) s += "; the press did not pick the piece up";
    if (input().pointerOverInterface) s += " (the interface took it)";
    return s;
}

Vec3 AutoPlayer::GrabPoint(game::Drags& drags, platform::Camera& cam) {
    // A player presses where the group shows and no button covers it: the middle of the piece, or else
    // one of its people, whichever the interface leaves free and the pointer's ray reaches first.
    platform::Transform& t = drags.transform();
    Vec3 middle = drags.col ? t.TransformPoint(drags.col->center()) : t.position();
    std::vector<Vec3> spots{middle};
    for (platform::Object* person : drags.child) {
        Vec3 p = person->transform().position();
        spots.push_back({p.x, middle.y, p.z});
    }
    auto& ui = platform::UiSystem::Of(scene());
    auto& physics = platform::PhysicsWorld::Of(scene());
    for (Vec3 spot : spots) {
        Vec3 s = cam.WorldToScreenPoint(spot);
        if (s.x < 0 || s.y < 0 || s.x > input().screenWidth || s.y > input().screenHeight) continue;
        if (ui.Raycast({s.x, s.y})) continue;
        auto hit =
            physics.Raycast(cam.ScreenPointToRay({s.x, s.y}), 1000.0f, platform::PhysicsWorld::kAllLayers,
                            platform::PhysicsWorld::Triggers::Ignore);
        if (hit && hit->object == &drags.gameObject()) return spot;
    }
    return middle;
}

void AutoPlayer::FrameDrag(platform::Camera& cam, Vec3 from, Vec3 to) {
    // A drag cannot pan the view, so the piece and its seats must both be on screen before the press.
    // The back slots lie below the opening view; a player pans down to them first. The camera's
    // controller keeps z within [s - 21, 16 - s] for orthographic size s, so stay inside that.
    // Like a player, leave the view alone when the piece and the seat already show clear of the HUD's
    // bars at the top and bottom.
    auto clear = [&](Vec3 world) {
        Vec3 s = cam.WorldToScreenPoint(world);
        float w = static_cast<float>(input().screenWidth), h = static_cast<float>(input().screenHeight);
        return s.x > 0.05f * w && s.x < 0.95f * w && s.y > 0.12f * h && s.y < 0.88f * h;
    };
    if (clear(from) && clear(to)) return;
    platform::Transform& t = cam.transform();
    Vec3 forward = t.forward();
    if (forward.y > -1e-3f) return;
    float middle = (from.z + to.z) * 0.5f;
    float z = middle - (t.position().y - kSeatHeight) * forward.z / -forward.y;
    float s = cam.orthographicSize;
    z = std::clamp(z, s - 21.0f, 16.0f - s);
    Vec3 p = t.position();
    t.SetPosition({p.x, p.y, z});
}

Routine AutoPlayer::MovePointer(Vec2 to, int frames) {
    Vec2 from = pointer_;
    for (int i = 1; i <= frames; ++i) {
        pointer_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        input().InjectMouseMove(pointer_);
        co_await Wait::NextFrame();
    }
}

bool AutoPlayer::GhostsOver(const game::Drags& drags, const std::vector<int>& seats) const {
    GameManager* gm = GameManager::Instance();
    for (size_t i = 0; i < seats.size() && i < drags.ghostRayCast.size(); ++i) {
        const game::ObjectRayCast* caster = drags.ghostRayCast[i];
        game::Drops* cell = gm->gridDrops[static_cast<size_t>(seats[i] - 1)];
        if (!caster || !cell || caster->hitObject != &cell->gameObject()) return false;
    }
    return true;
}

Vec3 AutoPlayer::SeatPosition(int seat) {
    game::Drops* cell = GameManager::Instance()->gridDrops[static_cast<size_t>(seat - 1)];
    return cell ? cell->transform().position() : Vec3{};
}

}  // namespace app
