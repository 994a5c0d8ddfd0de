#pragma once
// A small station for navigation tests, on the real frame loop: a 20 x 12 platform (z from -12 to 0)
// and a 16 x 6 train floor (z from 1 to 7) with a 1 unit gap between them, bridged by two door
// openings 1.6 wide at x = -4 and x = 4. Floor tops are at y = 0.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavWalkable.h"
#include "platform/nav/NavWorld.h"
#include "platform/scene/Object.h"
#include "support/SceneFixture.h"

namespace nav_test {

using platform::NavAgent;
using platform::NavObstacle;
using platform::NavWorld;
using platform::Object;
using platform::Vec3;

constexpr float kDoorX = 4.0f;
constexpr float kDoorHalfWidth = 0.8f;

class NavFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        world = &scene().AddSystem<NavWorld>(scene());
        AddStation();
    }

    void AddStation() {
        Floor("Platform", {0, -0.1f, -6}, {20, 0.2f, 12});
        Floor("TrainFloor", {0, -0.1f, 4}, {16, 0.2f, 6});
        Floor("DoorLeft", {-kDoorX, -0.1f, 0.5f}, {2 * kDoorHalfWidth, 0.2f, 1.2f});
        Floor("DoorRight", {kDoorX, -0.1f, 0.5f}, {2 * kDoorHalfWidth, 0.2f, 1.2f});
    }

    Object& Floor(const char* name, Vec3 center, Vec3 size) {
        Object& o = scene().CreateObject(name);
        o.transform().SetPosition(center);
        o.AddComponent<platform::NavWalkable>().size = size;
        return o;
    }

    /// A person as the game sets one walking: speed 7, acceleration 100.
    NavAgent& Person(Vec3 at, const char* name = "Person") {
        Object& o = scene().CreateObject(name);
        o.transform().SetPosition(at);
        auto& agent = o.AddComponent<NavAgent>();
        agent.SetSpeed(7);
        agent.SetAcceleration(100);
        return agent;
    }

    /// A box obstacle on an object that is created switched off.
    NavObstacle& Block(Vec3 center, Vec3 size, float yawDegrees = 0) {
        Object& o = scene().CreateObject("Block");
        o.SetActive(false);
        o.transform().SetPosition(center);
        o.transform().SetEulerAngles({0, yawDegrees, 0});
        auto& obstacle = o.AddComponent<NavObstacle>();
        obstacle.size = size;
        return obstacle;
    }

    /// The walk watch's test for "has arrived".
    static bool Arrived(const NavAgent& a) {
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance() &&
               (!a.hasPath() || a.velocity().SqrLength() == 0);
    }

    /// Steps until `done`, calling `each` after every frame; false on time-out.
    bool RunWatching(const std::function<bool()>& done, const std::function<void()>& each,
                     double maxSeconds = 20) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
            if (done()) return true;
            Step();
            each();
        }
        return done();
    }

    static Vec3 Pos(const NavAgent& a) { return a.transform().position(); }
    /// Distance on the floor plane. Heights are checked apart: the mesh lies up to one voxel
    /// (NavSettings::cellHeight, 1 cm) above the floor.
    static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
    static constexpr float kMeshHeight = 0.02f;

    NavWorld* world = nullptr;
};

}  // namespace nav_test
