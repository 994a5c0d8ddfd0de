// Lookups by type over the whole scene: which components they find, in what order, as components come,
// change state and go after the first lookup; and the main camera among several.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

struct Marker : platform::Component {
    int n = 0;
};
struct SpecialMarker : Marker {};
struct Other : platform::Component {};

// Looks itself up as it wakes, as a single-instance service does.
struct SelfFinder : platform::Component {
    bool foundItself = false;
    void Awake() override { foundItself = scene().FindObjectOfType<SelfFinder>() == this; }
};

class FindByTypeTest : public testing_support::SceneFixture {
protected:
    std::vector<int> Found() {
        std::vector<int> out;
        for (Marker* m : scene().FindObjectsOfType<Marker>()) out.push_back(m->n);
        return out;
    }
    Marker& Add(platform::Object& o, int n, bool special = false) {
        Marker& m = special ? o.AddComponent<SpecialMarker>() : o.AddComponent<Marker>();
        m.n = n;
        return m;
    }
};

TEST_F(FindByTypeTest, FindsEnabledComponentsOnActiveObjectsInCreationOrderAsTheSceneChanges) {
    auto& a = scene().CreateObject("a");
    auto& b = scene().CreateObject("b");
    Add(b, 2);
    EXPECT_EQ(Found(), (std::vector<int>{2}));  // the first lookup: the index is made now

    // Added later, to an older object: still found in the order of the objects, then of their components.
    Add(a, 1, true);
    Add(b, 3);
    a.AddComponent<Other>();
    auto& c = scene().CreateObject("c", &a.transform());
    Marker& four = Add(c, 4);
    EXPECT_EQ(Found(), (std::vector<int>{1, 2, 3, 4}));
    ASSERT_NE(scene().FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<SpecialMarker>()->n, 1);

    four.SetEnabled(false);
    b.SetActive(false);
    EXPECT_EQ(Found(), (std::vector<int>{1}));
    four.SetEnabled(true);
    b.SetActive(true);
    EXPECT_EQ(Found(), (std::vector<int>{1, 2, 3, 4}));

    // Destroyed: gone at once from the lookups, and from the index when the frame ends.
    scene().Destroy(a);
    EXPECT_EQ(Found(), (std::vector<int>{2, 3}));
    Step();
    EXPECT_EQ(Found(), (std::vector<int>{2, 3}));
    EXPECT_EQ(scene().FindObjectOfType<SpecialMarker>(), nullptr);
    scene().Destroy(*b.GetComponent<Marker>());
    Step();
    EXPECT_EQ(Found(), (std::vector<int>{3}));
    Add(scene().CreateObject("d"), 5);
    EXPECT_EQ(Found(), (std::vector<int>{3, 5}));
}

// Looks up a neighbour on its own object while it is destroyed.
struct NeighbourWatcher : platform::Component {
    Marker** seen = nullptr;
    void OnDestroy() override { *seen = GetComponent<Marker>(); }
};

TEST_F(FindByTypeTest, AnObjectsOwnLookupsFollowItsComponentsAsTheyComeAndGo) {
    auto& o = scene().CreateObject("o");
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);  // asked (and remembered) before there is one
    Marker& base = Add(o, 1);
    EXPECT_EQ(o.GetComponent<Marker>(), &base);
    EXPECT_EQ(o.GetComponent<SpecialMarker>(), nullptr);
    Marker& special = Add(o, 2, true);
    EXPECT_EQ(o.GetComponent<SpecialMarker>(), &special);
    EXPECT_EQ(o.GetComponent<Marker>(), &base) << "still the first one that is a Marker";

    scene().Destroy(base);
    Step();
    EXPECT_EQ(o.GetComponent<Marker>(), &special);
    EXPECT_EQ(o.GetComponents<Marker>().size(), 1u);

    // Destroyed with its object, a component is gone for its neighbours' OnDestroy already.
    Marker* seen = &special;
    auto& watcher = o.AddComponent<NeighbourWatcher>();
    watcher.seen = &seen;
    scene().Destroy(o);
    Step();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(FindByTypeTest, AComponentFindsItselfWhileItWakes) {
    scene().FindObjectsOfType<SelfFinder>();
    auto& finder = scene().CreateObject("finder").AddComponent<SelfFinder>();
    EXPECT_TRUE(finder.foundItself);
}

TEST_F(FindByTypeTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    auto& menu = scene().CreateObject("menu").AddComponent<platform::Camera>();
    auto& first = scene().CreateObject("first").AddComponent<platform::Camera>();
    auto& second = scene().CreateObject("second").AddComponent<platform::Camera>();
    EXPECT_EQ(platform::Camera::main(scene()), nullptr);
    second.gameObject().tag = "MainCamera";
    first.gameObject().tag = "MainCamera";
    EXPECT_EQ(platform::Camera::main(scene()), &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(platform::Camera::main(scene()), &second);
    second.SetEnabled(false);
    EXPECT_EQ(platform::Camera::main(scene()), nullptr);
    menu.gameObject().tag = "MainCamera";
    EXPECT_EQ(platform::Camera::main(scene()), &menu);
}

}  // namespace
