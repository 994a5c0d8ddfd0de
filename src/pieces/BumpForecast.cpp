#include "pieces/BumpForecast.h"

#include <algorithm>
#include <bit>
#include <set>

#include "core/GameManager.h"
#include "core/MobManager.h"
#include "core/MouseStatus.h"
#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "pieces/PlacementSolver.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "stages/Json.h"
#include "stages/StageManager.h"

namespace game {

using platform::Object;
using platform::Vec2;
using platform::Vec3;

namespace {

Vec2 FloorOf(Vec3 p) { return {p.x, p.z}; }

int SeatOf(const Drops* cell) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !cell) return 0;
    auto it = std::find(gm->gridDrops.begin(), gm->gridDrops.end(), cell);
    return it == gm->gridDrops.end() ? 0 : static_cast<int>(it - gm->gridDrops.begin()) + 1;
}

/// The pieces of the train in play, by waiting slot.
std::vector<Drags*> TrainPieces() {
    std::vector<Drags*> pieces;
    StageManager* stages = StageManager::Instance();
    Json* data = Json::Instance;
    if (!stages || !data) return pieces;
    for (int k = 0; k < data->limitPlace && k < static_cast<int>(stages->pieceList.size()); ++k) {
        Object* piece = stages->pieceList[static_cast<size_t>(k)];
        pieces.push_back(piece ? piece->GetComponent<Drags>() : nullptr);
    }
    return pieces;
}

}  // namespace

void BumpForecast::Awake() { Instance = this; }

void BumpForecast::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

BumpForecast::Record& BumpForecast::RecordOf(const Drags& piece) {
    for (Record& r : records_)
        if (r.piece == &piece) return r;
    records_.push_back({&piece, {}, {}});
    return records_.back();
}

const BumpForecast::Forecast* BumpForecast::lastFor(const Drags& piece) const {
    for (const Record& r : records_)
        if (r.piece == &piece && r.forecast.piece) return &r.forecast;
    return nullptr;
}

std::vector<Object*> BumpForecast::brushedBy(const Drags& piece) const {
    for (const Record& r : records_)
        if (r.piece == &piece) return r.brushed;
    return {};
}

bool BumpForecast::penalizedBy(const Drags& piece) const {
    for (const Record& r : records_)
        if (r.piece == &piece) return r.penalized;
    return false;
}

void BumpForecast::NoteBrush(const Drags& piece, Object& other) {
    // A walker touching a groupmate who arrived first never costs a point (the first arrival closes
    // the group's penalty window) and is not forecast.
    if (std::find(piece.child.begin(), piece.child.end(), &other) != piece.child.end()) return;
    Record& r = RecordOf(piece);
    r.penalized = r.penalized || piece.firstCheck;
    if (std::find(r.brushed.begin(), r.brushed.end(), &other) == r.brushed.end()) r.brushed.push_back(&other);
}

// The seats the drop check would give the held group now: the distinct cells under its ghosts in cell
// order, one per person; empty when the group would be sent home.
std::vector<int> BumpForecast::HeldSeats(const Drags& piece) const {
    MouseStatus* record = MouseStatus::Instance;
    std::vector<int> seats;
    if (!record || piece.child.empty()) return seats;
    std::set<int> distinct;
    for (const Drops* cell : record->whereToDropTemp)
        if (int seat = SeatOf(cell)) distinct.insert(seat);
    if (distinct.size() < piece.child.size()) return seats;
    seats.assign(distinct.begin(), distinct.end());
    seats.resize(piece.child.size());
    return seats;
}

// After the frame's drag steps and casts, so the forecast stands on this frame's candidates.
void BumpForecast::LateUpdate() {
    GameManager* gm = GameManager::Instance();
    Drags* held = nullptr;
    if (gm && gm->isGameplay)
        for (Drags* d : TrainPieces())
            if (d && d->held() && !d->isPlaced) held = d;
    if (held && held != heldBefore_) {
        // Picked up: whatever its people brushed and whatever was forecast belong to an earlier walk.
        Record& record = RecordOf(*held);
        record.brushed.clear();
        record.penalized = false;
        record.forecast = {};
    }
    heldBefore_ = held;
    current_ = {};
    if (!held) return;
    std::vector<int> seats = HeldSeats(*held);
    if (seats.empty()) return;
    current_ = ForecastDrop(*held, seats);
    // Kept when the group moves off the seats again: a release there sends it home, with no walk.
    RecordOf(*held).forecast = current_;
}

DropPlanner::Floor BumpForecast::Floor() const {
    DropPlanner::Floor floor;
    GameManager* gm = GameManager::Instance();
    if (!gm) return floor;
    for (size_t i = 0; i < floor.seats.size() && i < gm->gridDrops.size(); ++i)
        if (const Drops* cell = gm->gridDrops[i]) floor.seats[i] = FloorOf(cell->transform().position());
    floor.doorX = doorX;
    floor.wallZ = wallZ;
    for (Drags* d : TrainPieces())
        if (d && !d->agentTemp.empty() && d->agentTemp[0]) {
            floor.stopShort = d->agentTemp[0]->stoppingDistance();
            break;
        }
    platform::NavWorld* nav = scene().GetSystem<platform::NavWorld>();
    if (nav) {
        floor.clearance = DropPlanner::kRouteClearance;
        floor.route = [nav](Vec2 from, Vec2 seat) {
            std::vector<Vec2> corners;
            for (Vec3 p : nav->FindPath({from.x, 0, from.y}, {seat.x, 0, seat.y}))
                corners.push_back(FloorOf(p));
            return corners;
        };
    }
    return floor;
}

BumpForecast::Forecast BumpForecast::ForecastDrop(Drags& piece, const std::vector<int>& seats) const {
    Forecast forecast;
    forecast.piece = &piece;
    forecast.seats = seats;
    DropPlanner::Group group;
    for (Object* person : piece.child) group.people.push_back(FloorOf(person->transform().position()));

    // Everyone who will be standing on the train while these people walk: the seated groups' people
    // (those still on their way at their seats, once they have walked what is left of their way) and
    // the bystanders.
    std::vector<Object*> others;
    std::vector<Vec2> at;
    std::vector<float> arrivesAfter;
    for (Drags* d : TrainPieces()) {
        if (!d || d == &piece || !d->isPlaced) continue;
        for (size_t i = 0; i < d->child.size(); ++i) {
            Object* person = d->child[i];
            const platform::NavAgent* agent = i < d->agentTemp.size() ? d->agentTemp[i] : nullptr;
            const bool seated = person->tag == "People" || i >= d->whereTo.size() || !d->whereTo[i];
            others.push_back(person);
            at.push_back(
                FloorOf(seated ? person->transform().position() : d->whereTo[i]->transform().position()));
            arrivesAfter.push_back(!seated && agent ? agent->remainingDistance() : 0.0f);
        }
    }
    if (MobManager* mobs = MobManager::Instance)
        for (Object* bystander : mobs->Lists)
            if (bystander && bystander->activeInHierarchy()) {
                others.push_back(bystander);
                at.push_back(FloorOf(bystander->transform().position()));
                arrivesAfter.push_back(0);
            }

    DropPlanner::Brushes brushes = DropPlanner::Forecast(Floor(), group, seats, at, arrivesAfter);
    for (size_t k : brushes.brushed) forecast.people.push_back(others[k]);
    forecast.penalty = brushes.penalty;
    return forecast;
}

DropPlanner::Plan BumpForecast::PlanDrops() const {
    GameManager* gm = GameManager::Instance();
    Json* data = Json::Instance;
    MouseStatus* record = MouseStatus::Instance;
    if (!gm || !data || !record) return {};
    // Everyone on a taken seat counts as seated where the seat is. The taken list begins with the
    // bystanders' seats, as many as the stage data marks taken; the placed groups' people follow.
    PlacementSolver::SeatMask free = PlacementSolver::kAllSeats;
    const auto atStart = PlacementSolver::FreeSeats(data->isPlaced1, data->isPlaced2, data->isPlaced3);
    const size_t bystanders = static_cast<size_t>(PlacementSolver::kSeats - std::popcount(atStart));
    std::vector<Vec2> seated, walkedRound;
    for (size_t i = 0; i < record->whereToDrop.size(); ++i) {
        const Drops* cell = record->whereToDrop[i];
        if (int seat = SeatOf(cell)) free &= ~(PlacementSolver::SeatMask{1} << (seat - 1));
        if (i < bystanders && cell) walkedRound.push_back(FloorOf(cell->transform().position()));
    }
    std::vector<DropPlanner::Group> groups;
    const std::vector<Drags*> pieces = TrainPieces();
    for (size_t k = 0; k < pieces.size(); ++k) {
        Drags* drags = pieces[k];
        if (!drags) continue;
        if (drags->isPlaced) {
            for (Object* person : drags->child) seated.push_back(FloorOf(person->transform().position()));
            continue;
        }
        DropPlanner::Group group{static_cast<int>(k), data->piece[k], {}};
        for (Object* person : drags->child) group.people.push_back(FloorOf(person->transform().position()));
        groups.push_back(std::move(group));
    }
    return DropPlanner::Choose(Floor(), free, seated, walkedRound, groups);
}

}  // namespace game
