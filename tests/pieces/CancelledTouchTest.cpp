// A finger carrying a group over free seats in the real scene, fed in as SDL events through the
// window's translator, and what ends the touch: lifting it seats the group; a cancel (a system
// gesture, a call, the window losing focus) puts it back home as if it had been dropped over nothing.
#include <SDL_events.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pieces/Drags.h"
#include "pieces/Drops.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/window/EventTranslator.h"
#include "screens/UIGameplay.h"
#include "support/GameFixture.h"

namespace {

using game::Drags;
using platform::Vec2;
using platform::Vec3;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr SDL_FingerID kFinger = 77;

class CancelledTouchTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        events.SetSizes(kWidth, kHeight, kWidth, kHeight);
        store.SetInt("Tutorial", 1);
        GameFixture::SetUp();
        StartStage(1);
    }

    void Finger(Uint32 type, Vec2 pixels) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = kFinger;
        e.tfinger.x = pixels.x / kWidth;
        e.tfinger.y = 1 - pixels.y / kHeight;
        events.Translate(e);
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = platform::Camera::main(scene())->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    Drags& Group(size_t k) {
        return *game::UIManager::Instance()->uiGameplay->pieces.at(k)->GetComponent<Drags>();
    }
    /// A seat for the group's first person with every person of the formation on a free seat.
    int FreeFormation(Drags& group) {
        Vec3 a = group.child[0]->transform().localPosition();
        for (int first = 1; first <= 30; ++first) {
            bool fits = true;
            for (platform::Object* person : group.child) {
                Vec3 p = person->transform().localPosition();
                int c = (first - 1) % 10 + static_cast<int>(std::lround((p.x - a.x) / 1.6f));
                int r = (first - 1) / 10 - static_cast<int>(std::lround((p.z - a.z) / 2.0f));
                fits = fits && c >= 0 && c <= 9 && r >= 0 && r <= 2 && !Taken(r * 10 + c + 1);
            }
            if (fits) return first;
        }
        return 0;
    }
    bool Taken(int cell) {
        auto& taken = record().whereToDrop;
        return std::find(taken.begin(), taken.end(), gm().gridDrops[static_cast<size_t>(cell - 1)]) !=
               taken.end();
    }
    /// The finger presses the group's collider and carries it so that the first ghost, which hovers
    /// over the yellow line, comes over `cell`. The finger stays down.
    void CarryOver(Drags& group, int cell) {
        Vec2 from = Screen(group.transform().TransformPoint(group.col->center()));
        Vec3 first = group.transform().TransformPoint(group.child[0]->transform().localPosition());
        float line = gm().standingPoint->transform().position().z;
        Vec2 ghost = Screen({first.x, first.y + 2.5f, line + group.child[0]->transform().localPosition().z});
        Vec3 seat = gm().gridDrops[static_cast<size_t>(cell - 1)]->transform().position();
        Vec2 to = from + (Screen({seat.x, 0.25f, seat.z}) - ghost);
        Finger(SDL_FINGERDOWN, from);
        Step();
        for (int i = 1; i <= 20; ++i) {
            Finger(SDL_FINGERMOTION, from + (to - from) * (static_cast<float>(i) / 20));
            Step();
        }
        Step(2);
        last = to;
    }

    enum class End { Lift, Cancel, FocusLost };
    void EndTouch(End end) {
        if (end == End::Cancel) Finger(platform::EventTranslator::FingerCanceledEvent(), last);
        if (end != End::FocusLost) {
            Finger(SDL_FINGERUP, last);
            return;
        }
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        events.Translate(e);
    }

    platform::EventTranslator events{scene()};
    Vec2 last;
};

TEST_F(CancelledTouchTest, ALiftSeatsTheGroupAndACancelPutsItBackHome) {
    struct Case {
        const char* what;
        End end;
        bool seated;
    };
    const Case cases[] = {
        {"lifted", End::Lift, true},
        {"cancelled by the system, then reported lifted", End::Cancel, false},
        {"the window lost its focus", End::FocusLost, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drags& group = Group(0);
        const int cell = FreeFormation(group);
        ASSERT_NE(cell, 0);
        const size_t takenBefore = record().whereToDrop.size();
        // A cancel is no drop the player got wrong: it shows no refusal (flash, shake, the tutorial's hand).
        int refusals = 0;
        auto refused = group.refused;
        group.refused = [&refusals, refused](Drags& g) {
            ++refusals;
            if (refused) refused(g);
        };
        CarryOver(group, cell);
        ASSERT_TRUE(group.held());
        ASSERT_EQ(record().whereToDropTemp.size(), group.child.size()) << "the group is over free seats";

        EndTouch(c.end);
        Step(2);
        EXPECT_EQ(group.isPlaced, c.seated);
        EXPECT_FALSE(group.held());
        EXPECT_FALSE(gm().isDrag);
        EXPECT_EQ(record().whereToDrop.size(), takenBefore + (c.seated ? group.child.size() : 0));
        EXPECT_EQ(refusals, 0);
        group.refused = refused;
        if (!c.seated) {
            EXPECT_NEAR((group.transform().position() - group.originalPosition).Length(), 0, 1e-4);
            EXPECT_FALSE(group.isOnGrid);
            EXPECT_TRUE(record().whereToDropTemp.empty());
            continue;
        }
        // Seated: undone for the next case, once everybody has sat down.
        ASSERT_TRUE(RunUntil([this] { return gm().checkDrop == gm().hasArrived && gm().canUndo; }, 30));
        gm().Undo();
        Step(2);
    }
}

}  // namespace
