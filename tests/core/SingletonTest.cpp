// Finding the game's services: the one in the scene, a made one when there is none, and nothing at all
// once a service has been destroyed (so shutdown code never brings one back).
#include <gtest/gtest.h>

#include "core/AudioManager.h"
#include "core/Singleton.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

// Each test puts service components into the scene, or leaves them out, and checks which pointer
// Instance() returns. A lone service, one picked from several, a created one and a destroyed one
// are told apart by pointer identity, the dontDestroyOnLoad flag and the objects in the scene.
// Scoreboard adds nothing to Singleton and serves as a second type, to show that one type's result
// does not leak into another's.
struct Scoreboard : Singleton<Scoreboard> {};

class SingletonTest : public testing_support::SceneFixture {};

TEST_F(SingletonTest, LookupsGiveTheSceneServiceEachTimeAndEachTypeItsOwn) {
    platform::Object& audio = scene().CreateObject("AudioManager");
    AudioManager& manager = audio.AddComponent<AudioManager>();
    Scoreboard& board = scene().CreateObject("Scoreboard").AddComponent<Scoreboard>();

    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_EQ(AudioManager::Instance(), &manager);
    EXPECT_EQ(Scoreboard::Instance(), &board);
    // The two pointers have different class types, so both are cast to their shared base to be
    // compared.
    EXPECT_NE(static_cast<platform::Component*>(Scoreboard::Instance()),
              static_cast<platform::Component*>(AudioManager::Instance()));
    EXPECT_FALSE(audio.dontDestroyOnLoad) << "the one service found is used as it is";
}

TEST_F(SingletonTest, AMissingServiceIsMadeOnceOnAnObjectNamedAfterItsType) {
    AudioManager* made = AudioManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "(singleton) AudioManager");
    EXPECT_TRUE(made->gameObject().dontDestroyOnLoad);
    Step();
    EXPECT_EQ(AudioManager::Instance(), made);
    // A count of one after two lookups with a frame between them shows that the second call made
    // nothing new.
    EXPECT_EQ(scene().FindObjectsOfType<AudioManager>().size(), 1u);
    EXPECT_EQ(Scoreboard::Instance()->gameObject().name, "(singleton) Scoreboard");
}

TEST_F(SingletonTest, OfSeveralTheFirstFoundServesAndIsKept) {
    AudioManager& first = scene().CreateObject("first").AddComponent<AudioManager>();
    scene().CreateObject("second").AddComponent<AudioManager>();
    EXPECT_EQ(AudioManager::Instance(), &first);
    // The flag is set here, while a service found alone keeps it false.
    EXPECT_TRUE(first.gameObject().dontDestroyOnLoad);
    EXPECT_EQ(AudioManager::Instance(), &first);
}

TEST_F(SingletonTest, AfterItsServiceIsDestroyedATypeIsNeverLookedUpOrMadeAgain) {
    AudioManager& manager = scene().CreateObject("AudioManager").AddComponent<AudioManager>();
    Scoreboard& board = scene().CreateObject("Scoreboard").AddComponent<Scoreboard>();
    ASSERT_EQ(AudioManager::Instance(), &manager);
    scene().Destroy(manager.gameObject());
    Step();

    // Counted after the frame that follows Destroy, so that a later difference can only come from
    // the lookups.
    size_t objects = scene().roots().size();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    EXPECT_EQ(scene().roots().size(), objects) << "no replacement was made";
    EXPECT_EQ(scene().Find("(singleton) AudioManager"), nullptr);
    EXPECT_EQ(Scoreboard::Instance(), &board) << "other services are not affected";
}

}  // namespace
}  // namespace game
