#pragma once
// The game's world as the content builds it, on the real frame loop: every template registered, the
// scene's objects made, the progress store in memory. Boot() runs the real boot until the piece pool is
// complete; StartStage() then plays a stage's first train through the real stage cycle.

#include <gtest/gtest.h>

#include <vector>

#include "content/world/Templates.h"
#include "content/world/World.h"
#include "core/GameManager.h"
#include "core/MobManager.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "stages/StageManager.h"
#include "support/SceneFixture.h"

namespace content_testing {

class WorldFixture : public testing_support::SceneFixture {
protected:
    void SetUp() override {
        input().SetScreenSize(1080, 1920);
        scene().SetStore(&store);
        content::RegisterWorldTemplates(scene().templates());
        world = content::BuildWorld(scene());
    }
    void TearDown() override { scene_.reset(); }  // components may still write to the store

    game::GameManager& gm() { return *world.gameManager; }
    game::StageManager& stages() { return *game::StageManager::Instance(); }

    /// The real boot, up to the complete piece pool.
    void Boot() {
        ASSERT_TRUE(RunUntil([this] { return stages().IsPoolComplete(); }, 10))
            << "the piece pool never filled";
    }
    /// Starts stage `index` (0-based) and waits until its first train has opened play.
    void StartStage(int index) {
        stages().currStage = index;
        gm().StartGame();
        ASSERT_TRUE(RunUntil([this] { return gm().isGameplay; }, 10)) << "the train never opened play";
    }
    /// The people of a piece, in formation order.
    static std::vector<platform::Object*> PeopleOf(platform::Object& piece);

    platform::KeyValueStore store = platform::KeyValueStore::InMemory();
    content::WorldObjects world;
};

}  // namespace content_testing
