// The piece pool of the booted scene: three inactive copies of each of the 20 variants, handed out in
// turn and all taken back at once.
#include <gtest/gtest.h>

#include <set>

#include "pieces/Drags.h"
#include "support/GameFixture.h"

namespace {

using platform::Object;
using platform::Quat;
using platform::Vec3;

class PiecePoolTest : public testing_support::GameFixture {
protected:
    // The default position serves tests that only care which copy they get.
    Object* Spawn(int tag, Vec3 at = {0, 0, -21}) { return stages().SpawnPiece(tag, at, Quat::Identity()); }
};

TEST_F(PiecePoolTest, HoldsThreeInactiveCopiesOfEachVariantAfterBoot) {
    ASSERT_EQ(stages().piecePool.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        // Entry i describes tag i + 1, so tags run from 1 to 20 while the list is indexed from 0.
        EXPECT_EQ(stages().piecePool[i].tag, static_cast<int>(i + 1));
        EXPECT_EQ(stages().piecePool[i].size, 3);
    }
    ASSERT_EQ(stages().pieceDict.size(), 20u);
    std::set<Object*> all;
    for (int tag = 1; tag <= 20; ++tag) {
        ASSERT_EQ(stages().pieceDict.count(tag), 1u) << tag;
        const auto& queue = stages().pieceDict.at(tag);
        ASSERT_EQ(queue.size(), 3u) << tag;
        for (Object* copy : queue) {
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(copy->activeSelf()) << "tag " << tag;
            EXPECT_NE(copy->GetComponent<game::Drags>(), nullptr) << "tag " << tag;
            all.insert(copy);
        }
    }
    // This is 20 tags times 3 copies; an object shared between two queues would make the set
    // smaller.
    EXPECT_EQ(all.size(), 60u) << "every copy is its own object";
}

TEST_F(PiecePoolTest, HandsOutTheCopiesInTurnAndStartsOverAfterDespawn) {
    Object* first = Spawn(5);
    Object* second = Spawn(5);
    Object* third = Spawn(5);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ((std::set<Object*>{first, second, third}).size(), 3u);
    for (Object* p : {first, second, third}) EXPECT_TRUE(p->activeSelf());

    stages().DespawnPiece();
    for (Object* p : {first, second, third}) EXPECT_FALSE(p->activeSelf());
    EXPECT_EQ(stages().pieceDict.at(5).size(), 3u);
    // Three draws go once round the queue of tag 5 and despawning keeps all three in it, so the
    // fourth draw gives the first copy again.
    EXPECT_EQ(Spawn(5), first);
}

TEST_F(PiecePoolTest, TagsOutsideOneToTwentyGiveNothingAndChangeNothing) {
    // A copy, taken so that the contents and order of the queues can be compared afterwards; a
    // refused tag must not turn one of them.
    auto before = stages().pieceDict;
    std::vector<bool> active;
    for (auto& [tag, queue] : before)
        for (Object* copy : queue) active.push_back(copy->activeSelf());
    // These are the nearest values outside the valid tags.
    for (int tag : {0, 21}) EXPECT_EQ(Spawn(tag), nullptr) << tag;
    EXPECT_EQ(stages().pieceDict, before);
    size_t i = 0;
    // Walking the same copy again gives the same order, which keeps active[i] matched to its
    // object.
    for (auto& [tag, queue] : before)
        for (Object* copy : queue) EXPECT_EQ(copy->activeSelf(), active[i++]) << "tag " << tag;
}

TEST_F(PiecePoolTest, SpawnedPieceStandsWhereAskedAndRemembersItsHomeThirteenCloser) {
    Object* piece = Spawn(7, {-5.3f, 0, -16});
    ASSERT_NE(piece, nullptr);
    Vec3 at = piece->transform().position();
    EXPECT_NEAR(at.x, -5.3f, 1e-5);
    EXPECT_NEAR(at.z, -16, 1e-5);
    Vec3 home = piece->GetComponent<game::Drags>()->originalPosition;
    EXPECT_NEAR(home.x, -5.3f, 1e-5);
    EXPECT_NEAR(home.y, 0, 1e-5);
    // Home keeps x and y and adds 13 to z: -16 + 13 = -3.
    EXPECT_NEAR(home.z, -3, 1e-5);
}

}  // namespace
