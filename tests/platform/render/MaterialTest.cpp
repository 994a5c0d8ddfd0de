// Materials carry the colour properties they were made with, and only those.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using platform::Color;
using platform::Material;

TEST(MaterialTest, PropertiesAreThoseTheMaterialWasMadeWith) {
    Material standard = Material::Standard({1, 0, 0, 1});
    EXPECT_TRUE(standard.HasProperty("_Color"));
    EXPECT_TRUE(standard.HasProperty("_Emission"));
    EXPECT_FALSE(standard.HasProperty("_color"));  // names are exact
    EXPECT_EQ(standard.emission(), (Color{0, 0, 0, 1}));

    Material flat({{"_Color", {0, 1, 0, 1}}});
    EXPECT_FALSE(flat.HasProperty("_Emission"));
    flat.SetColor("_Emission", {1, 1, 1, 1});  // a property it does not carry stays absent
    EXPECT_FALSE(flat.HasProperty("_Emission"));
    EXPECT_EQ(flat.GetColor("_Emission"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(flat.emission(), (Color{0, 0, 0, 1}));
    flat.SetColor("_Color", {0, 0, 1, 0.5f});
    EXPECT_EQ(flat.color(), (Color{0, 0, 1, 0.5f}));

    EXPECT_EQ(Material().color(), (Color{1, 1, 1, 1}));  // no properties: drawn white
}

TEST(MaterialTest, RenderersCopyTheMaterialTheyAreGiven) {
    Material shared = Material::Standard({1, 0, 0, 1});
    platform::MeshRenderer a(platform::MeshKind::Box, shared), b(platform::MeshKind::Box, shared);
    a.material.SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(b.material.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(shared.color(), (Color{1, 0, 0, 1}));
}

}  // namespace
