#pragma once
// The states of the shipped trains that a hint may be asked from: each train's start, and states
// reached by a random player who drops any waiting group on any free footing (good drops and bad ones)
// and now and then takes the newest placement back, as undo does. Shared by the hint finder's tests
// and its benchmark.

#include <random>
#include <string>
#include <vector>

#include "pieces/HintFinder.h"
#include "pieces/PlacementSolver.h"
#include "platform/scene/Scene.h"
#include "stages/Json.h"
#include "stages/TrainSeating.h"

namespace testing_support {

struct HintState {
    std::string train;  ///< "stage 12 train 3" or "rush-hour layout 7"
    game::HintFinder::SeatMask free = 0;
    std::vector<game::HintFinder::Waiting> waiting;
    std::vector<game::HintFinder::Seated> seated;
};

/// Every train of the shipped stage files at its start: 20 stages of three trains, then every
/// rush-hour layout.
inline std::vector<HintState> ShippedTrainStarts() {
    platform::Scene scene;
    auto& data = scene.CreateObject("data").AddComponent<game::Json>();
    data.Start();
    std::vector<HintState> starts;
    auto add = [&](const game::TrainSeating& layout, std::string name) {
        HintState s{std::move(name),
                    game::PlacementSolver::FreeSeats(layout.rows[0], layout.rows[1], layout.rows[2]),
                    {},
                    {}};
        std::span<const int> pieces = layout.UsedPieces();
        for (size_t k = 0; k < pieces.size(); ++k) s.waiting.push_back({static_cast<int>(k), pieces[k]});
        starts.push_back(std::move(s));
    };
    for (size_t k = 0; k < data.stageMain.size() && k < data.stageDoor1.size(); ++k) {
        const std::string stage = "stage " + std::to_string(k + 1);
        add(game::TrainSeating::Of(data.stageDoor1[k]), stage + " train 1");
        if (k < data.stageDoor2.size()) add(game::TrainSeating::Of(data.stageDoor2[k]), stage + " train 2");
        if (k < data.stageDoor3.size()) add(game::TrainSeating::Of(data.stageDoor3[k]), stage + " train 3");
    }
    for (size_t k = 0; k < data.stageRushHour.size(); ++k)
        add(game::TrainSeating::Of(data.stageRushHour[k]), "rush-hour layout " + std::to_string(k));
    return starts;
}

/// `count` states reached from `start` by a random walk of drops and take-backs (seeded).
inline std::vector<HintState> SampledStates(const HintState& start, int count, std::mt19937& random) {
    std::vector<HintState> states;
    HintState s = start;
    auto takeBack = [&] {
        const game::HintFinder::Seated back = s.seated.back();
        s.seated.pop_back();
        s.free |= back.seats;
        // The group goes back to a slot of its variant that it left; which one does not matter here.
        s.waiting.push_back({static_cast<int>(s.waiting.size()), back.variant});
    };
    for (int step = 0; static_cast<int>(states.size()) < count && step < count * 20; ++step) {
        if (!s.seated.empty() && (s.waiting.empty() || random() % 5 == 0)) {
            takeBack();
        } else if (!s.waiting.empty()) {
            const size_t g = random() % s.waiting.size();
            std::vector<game::HintFinder::SeatMask> fits;
            for (auto seats : game::PlacementSolver::Footings(s.waiting[g].variant))
                if ((seats & s.free) == seats) fits.push_back(seats);
            if (fits.empty()) {
                if (!s.seated.empty()) takeBack();
                continue;
            }
            const auto seats = fits[random() % fits.size()];
            s.seated.push_back({s.waiting[g].variant, seats});
            s.free &= ~seats;
            s.waiting.erase(s.waiting.begin() + static_cast<long>(g));
        }
        if (!s.waiting.empty()) states.push_back(s);
    }
    return states;
}

}  // namespace testing_support
