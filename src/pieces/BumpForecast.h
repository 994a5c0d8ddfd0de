#pragma once
// The bump forecast: while a group is held over seats where it would be accepted, who its people would
// brush on their walks there, worked out from the ways the navigation will send them (the crowd's own
// paths over the mesh as it is cut now) with the planner's walk model (DropPlanner). The content shows
// it: marks over the people it names and the count beside the previews.
//
// It also gathers what the planner needs from the train as it stands (the floor, who sits where, the
// groups still waiting), so the hint, the built-in player and the forecast weigh one picture of the
// train; and it keeps, per group, the people that group's walkers really brushed since it was last
// picked up, so the forecast can be held against what then happened. Main thread.

#include <vector>

#include "pieces/DropPlanner.h"
#include "platform/scene/Component.h"

namespace platform {
class Object;
}

namespace game {

class Drags;

class BumpForecast : public platform::Component {
public:
    static inline BumpForecast* Instance = nullptr;

    std::vector<float> doorX;  ///< centres of the train's door openings along x (scene)
    float wallZ = 0;           ///< world z of the train's platform wall (scene)

    struct Forecast {
        Drags* piece = nullptr;  ///< the held group; nullptr when no forecast stands
        std::vector<int> seats;  ///< the seats the drop would give, in the order of its people
        std::vector<platform::Object*>
            people;            ///< whom its walkers would brush, seated people and bystanders
        bool penalty = false;  ///< a brush before its first person arrives: it costs a star point
        int count() const { return static_cast<int>(people.size()); }
    };

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    /// The forecast of this frame (empty `piece` while nothing is held over seats that accept it).
    const Forecast& current() const { return current_; }
    /// The last forecast made for `piece` while it was held, kept after it is let go.
    const Forecast* lastFor(const Drags& piece) const;
    /// Whom `piece`'s walkers brushed since it was last picked up, in the order of the first touches.
    std::vector<platform::Object*> brushedBy(const Drags& piece) const;
    /// Whether one of those touches cost the penalty (it came before the group's first arrival).
    bool penalizedBy(const Drags& piece) const;
    /// The contact handler's word, before it counts the penalty: a walker of `piece` touched `other`, a
    /// person standing on the train.
    void NoteBrush(const Drags& piece, platform::Object& other);

    /// The forecast for `piece` dropped on `seats` (in the order of its people), from the present train.
    Forecast ForecastDrop(Drags& piece, const std::vector<int>& seats) const;
    /// The best way on from the present train (DropPlanner::Choose); no drops when nothing waits or fits.
    DropPlanner::Plan PlanDrops() const;
    /// The train's floor: seat centres from the cells, doors and wall from the scene, and the
    /// navigation's paths as the route (the door model where the scene has no navigation).
    DropPlanner::Floor Floor() const;

private:
    struct Record {
        const Drags* piece = nullptr;
        Forecast forecast;
        std::vector<platform::Object*> brushed;
        bool penalized = false;
    };
    Record& RecordOf(const Drags& piece);
    std::vector<int> HeldSeats(const Drags& piece) const;

    Forecast current_;
    Drags* heldBefore_ = nullptr;  ///< the group held in the last frame
    std::vector<Record> records_;
};

}  // namespace game
