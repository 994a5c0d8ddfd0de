#include "pieces/DropPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <tuple>

namespace game {

using platform::Vec2;

namespace {

constexpr float kNever = std::numeric_limits<float>::infinity();
/// Walks that pass a seated person closer than this add to a plan's nearness: of two plans with as
/// many bumps, the one with more room to spare is kept, as the real walk strays from the model.
constexpr float kComfort = 1.4f;
constexpr int kMaxGroups = 6;
/// A door whose way is at most this much longer than the shortest may still be the navigation's
/// choice (the platform's furniture and the waiting groups bend the real paths): its walk counts too.
constexpr float kDoorSlack = 2.5f;

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

struct Path {
    std::vector<Vec2> points;
    float length = 0;
};

float LengthOf(const std::vector<Vec2>& points) {
    float length = 0;
    for (size_t s = 1; s < points.size(); ++s) length += Length(points[s] - points[s - 1]);
    return length;
}

/// The ways one person may take to a seat, and where they will stand once arrived.
struct Ways {
    std::vector<Path> walks;  ///< every way the navigation may choose
    float shortest = kNever;  ///< the shortest of them: the person's arrival
    Vec2 stand{};
};

Ways WaysTo(const DropPlanner::Floor& floor, Vec2 from, Vec2 seat) {
    Ways ways;
    std::vector<Path> all;
    if (floor.route) {
        std::vector<Vec2> points = floor.route(from, seat);
        if (points.size() >= 2) all.push_back({points, LengthOf(points)});
    }
    if (all.empty()) {
        // Every door whose way is about as short as the shortest may be the one the path takes.
        for (float door : floor.doorX) {
            auto corners = DropPlanner::Walk(floor, from, seat, door);
            std::vector<Vec2> points(corners.begin(), corners.end());
            all.push_back({points, LengthOf(points)});
        }
    }
    for (const Path& way : all) ways.shortest = std::min(ways.shortest, way.length);
    bool stood = false;
    for (const Path& way : all) {
        if (way.length <= ways.shortest + kDoorSlack) ways.walks.push_back(way);
        // People stop short of the seat's centre, on the side they come from.
        if (way.length == ways.shortest && !stood) {
            stood = true;
            Vec2 end = way.points.back(), back = way.points[way.points.size() - 2] - end;
            float l = Length(back);
            ways.stand = l > 1e-5f ? end + back * (std::min(floor.stopShort, l) / l) : end;
        }
    }
    if (!stood) ways.stand = seat;
    return ways;
}

/// How far along the path a point first comes within `reach` of `other`; kNever when it never does.
float FirstTouch(const Path& path, Vec2 other, float reach) {
    float walked = 0;
    for (size_t s = 0; s + 1 < path.points.size(); ++s) {
        Vec2 a = path.points[s], b = path.points[s + 1];
        float length = Length(b - a);
        Vec2 w = a - other;
        float c = Dot(w, w) - reach * reach;
        if (c <= 0) return walked;
        if (length > 1e-5f) {
            Vec2 u = (b - a) * (1.0f / length);
            float half = Dot(w, u);
            float disc = half * half - c;
            if (disc >= 0) {
                float t = -half - std::sqrt(disc);
                if (t >= 0 && t <= length) return walked + t;
            }
        }
        walked += length;
    }
    return kNever;
}

/// The closest the path comes to `other` within its first `window` units.
float Closest(const Path& path, Vec2 other, float window) {
    float best = kNever, walked = 0;
    for (size_t s = 0; s + 1 < path.points.size() && walked < window; ++s) {
        Vec2 a = path.points[s], b = path.points[s + 1];
        float length = Length(b - a);
        float t = 0;
        if (length > 1e-5f) t = std::clamp(Dot(other - a, b - a) / (length * length), 0.0f, 1.0f);
        t = std::min(t, (window - walked) / std::max(length, 1e-5f));
        best = std::min(best, Length(a + (b - a) * std::max(t, 0.0f) - other));
        walked += length;
    }
    return best;
}

struct Risk {
    bool known = false;  ///< worked out already (for the cache of pairs)
    bool bump = false;
    float nearness = 0;
    void Add(const std::vector<Path>& walks, float window, float clearance, Vec2 other, bool canBump = true) {
        for (const Path& walk : walks) {
            if (canBump && FirstTouch(walk, other, clearance) < window) bump = true;
            nearness += std::max(0.0f, kComfort - Closest(walk, other, window));
        }
    }
};

/// One group standing on one of its footings: its people's walks, and the moment its window closes.
struct Footing {
    PlacementSolver::SeatMask mask = 0;
    std::vector<int> seats;
    std::vector<Vec2> stands;  ///< where each person will stand once arrived
    std::vector<Path> walks;
    float window = 0;
    Risk fromSeated;  ///< against the people seated before the plan
};

class Weigher {
public:
    Weigher(const DropPlanner::Floor& floor, const std::vector<Vec2>& seated,
            const std::vector<Vec2>& walkedRound, const std::vector<DropPlanner::Group>& groups)
        : floor_(floor),
          seated_(seated),
          walkedRound_(walkedRound),
          groups_(groups),
          footings_(groups.size()) {
        for (size_t g = 0; g < groups.size(); ++g) {
            const auto masks = PlacementSolver::Footings(groups[g].variant);
            for (size_t f = 0; f < masks.size(); ++f) index_[g][masks[f]] = static_cast<int>(f);
            footings_[g].resize(masks.size());
            stride_ = std::max(stride_, masks.size());
        }
        pairs_.resize(groups.size() * stride_ * groups.size() * stride_);
        for (size_t g = 0; g < groups.size(); ++g) {
            for (size_t h = 0; h < groups.size(); ++h)
                if (groups[h].slot + DropPlanner::kSlotsPerRow == groups[g].slot) ahead_[g] |= 1u << h;
        }
    }

    /// The cheapest order of one seating (footing per group), written into `order`.
    std::pair<int, float> Weigh(const PlacementSolver::Placement& placement, std::vector<int>& order) {
        const size_t n = groups_.size();
        int chosen[kMaxGroups] = {};
        for (size_t g = 0; g < n; ++g) {
            PlacementSolver::SeatMask mask = 0;
            for (int seat : placement[g]) mask |= PlacementSolver::SeatMask{1} << (seat - 1);
            chosen[g] = index_[g].at(mask);
            Prepare(g, chosen[g], placement[g]);
        }
        // Best order by subsets of groups already dropped: a group's bump depends only on who sits.
        const unsigned all = (1u << n) - 1;
        std::vector<std::pair<int, float>> best(all + 1, {std::numeric_limits<int>::max(), kNever});
        std::vector<int> last(all + 1, -1);
        best[0] = {0, 0};
        for (unsigned done = 0; done < all; ++done) {
            if (best[done].first == std::numeric_limits<int>::max()) continue;
            for (size_t g = 0; g < n; ++g) {
                if (done >> g & 1u || (ahead_[g] & ~done) != 0) continue;
                Risk risk = footings_[g][static_cast<size_t>(chosen[g])].fromSeated;
                for (size_t h = 0; h < n; ++h) {
                    if (!(done >> h & 1u)) continue;
                    const Risk& pair = Between(g, chosen[g], h, chosen[h]);
                    risk.bump = risk.bump || pair.bump;
                    risk.nearness += pair.nearness;
                }
                std::pair<int, float> cost{best[done].first + (risk.bump ? 1 : 0),
                                           best[done].second + risk.nearness};
                unsigned next = done | 1u << g;
                if (cost < best[next]) best[next] = cost, last[next] = static_cast<int>(g);
            }
        }
        order.clear();
        for (unsigned s = all; s != 0; s &= ~(1u << last[s])) order.push_back(last[s]);
        std::reverse(order.begin(), order.end());
        return best[all];
    }

private:
    void Prepare(size_t g, int f, const std::vector<int>& seats) {
        Footing& foot = footings_[g][static_cast<size_t>(f)];
        if (!foot.seats.empty()) return;
        foot.seats = seats;
        foot.window = kNever;
        for (size_t i = 0; i < seats.size() && i < groups_[g].people.size(); ++i) {
            const Ways& ways = WaysOf(g, i, seats[i]);
            foot.window = std::min(foot.window, ways.shortest);
            foot.walks.insert(foot.walks.end(), ways.walks.begin(), ways.walks.end());
            foot.stands.push_back(ways.stand);
        }
        for (Vec2 other : seated_) foot.fromSeated.Add(foot.walks, foot.window, floor_.clearance, other);
        // Without the navigation's own paths the bystanders' seats are only known to bend the walks.
        const bool routed = static_cast<bool>(floor_.route);
        for (Vec2 other : walkedRound_)
            foot.fromSeated.Add(foot.walks, foot.window, floor_.clearance, other, routed);
    }

    /// One person's ways to one seat: the same person goes to the same seat in many footings.
    const Ways& WaysOf(size_t g, size_t person, int seat) {
        const auto key = std::make_tuple(g, person, seat);
        auto it = ways_.find(key);
        if (it == ways_.end())
            it = ways_.emplace(key, WaysTo(floor_, groups_[g].people[person], Seat(seat))).first;
        return it->second;
    }

    const Risk& Between(size_t g, int f, size_t h, int e) {
        const size_t n = groups_.size();
        Risk& risk =
            pairs_[((g * stride_ + static_cast<size_t>(f)) * n + h) * stride_ + static_cast<size_t>(e)];
        if (risk.known) return risk;
        risk.known = true;
        const Footing& walker = footings_[g][static_cast<size_t>(f)];
        for (Vec2 stand : footings_[h][static_cast<size_t>(e)].stands)
            risk.Add(walker.walks, walker.window, floor_.clearance, stand);
        return risk;
    }

    Vec2 Seat(int seat) const { return floor_.seats[static_cast<size_t>(seat - 1)]; }

    const DropPlanner::Floor& floor_;
    const std::vector<Vec2>& seated_;
    const std::vector<Vec2>& walkedRound_;
    const std::vector<DropPlanner::Group>& groups_;
    std::vector<std::vector<Footing>> footings_;
    std::map<PlacementSolver::SeatMask, int> index_[kMaxGroups];
    unsigned ahead_[kMaxGroups] = {};
    size_t stride_ = 1;        ///< footings of the group with the most
    std::vector<Risk> pairs_;  ///< [walking group][its footing][seated group][its footing]
    std::map<std::tuple<size_t, size_t, int>, Ways> ways_;
};

}  // namespace

std::array<Vec2, 3> DropPlanner::Walk(const Floor& floor, Vec2 from, Vec2 seat, float door) {
    // Crossing the wall where the straight line would if that is within the opening, else at the
    // opening's nearer edge.
    float along = seat.y - from.y;
    float t = std::fabs(along) > 1e-5f ? (floor.wallZ - from.y) / along : 0;
    float straightX = from.x + (seat.x - from.x) * std::clamp(t, 0.0f, 1.0f);
    Vec2 cross{std::clamp(straightX, door - kDoorReach, door + kDoorReach), floor.wallZ};
    return {from, cross, seat};
}

DropPlanner::Brushes DropPlanner::Forecast(const Floor& floor, const Group& group,
                                           const std::vector<int>& seats, const std::vector<Vec2>& others,
                                           const std::vector<float>& arrivesAfter) {
    Brushes out;
    std::vector<Path> walks;
    float window = kNever;
    for (size_t i = 0; i < seats.size() && i < group.people.size(); ++i) {
        if (seats[i] < 1 || seats[i] > PlacementSolver::kSeats) continue;
        Ways ways = WaysTo(floor, group.people[i], floor.seats[static_cast<size_t>(seats[i] - 1)]);
        window = std::min(window, ways.shortest);
        walks.insert(walks.end(), ways.walks.begin(), ways.walks.end());
    }
    for (size_t k = 0; k < others.size(); ++k) {
        float first = kNever;
        for (const Path& walk : walks) first = std::min(first, FirstTouch(walk, others[k], floor.clearance));
        if (first == kNever || (k < arrivesAfter.size() && first < arrivesAfter[k])) continue;
        out.brushed.push_back(k);
        out.penalty = out.penalty || first < window;
    }
    return out;
}

DropPlanner::Plan DropPlanner::Choose(const Floor& floor, PlacementSolver::SeatMask freeSeats,
                                      const std::vector<Vec2>& seated, const std::vector<Vec2>& walkedRound,
                                      const std::vector<Group>& groups) {
    Plan plan;
    if (groups.empty() || groups.size() > kMaxGroups) return plan;
    std::vector<int> variants;
    for (const Group& g : groups) variants.push_back(g.variant);
    Weigher weigher(floor, seated, walkedRound, groups);
    std::pair<int, float> best{std::numeric_limits<int>::max(), kNever};
    std::vector<int> order;
    // Weighed as the search finds them: up to kSeatingCap seatings are never all held at once.
    PlacementSolver(variants, freeSeats).ForEachPlacement(kSeatingCap, [&](const auto& seating) {
        auto cost = weigher.Weigh(seating, order);
        if (cost >= best) return;
        best = cost;
        plan.drops.clear();
        for (int g : order)
            plan.drops.push_back({groups[static_cast<size_t>(g)].slot, seating[static_cast<size_t>(g)]});
    });
    plan.bumps = plan.drops.empty() ? 0 : best.first;
    plan.nearness = plan.drops.empty() ? 0 : best.second;
    return plan;
}

}  // namespace game
