#include "content/world/BystanderTemplates.h"

#include "content/world/FigureBuilder.h"
#include "content/world/FigureLook.h"
#include "content/world/Palette.h"
#include "content/world/Shapes.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"

namespace content {

namespace {

constexpr int kKinds = 4;

}  // namespace

std::vector<std::string> BystanderTemplates::Paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < kKinds; ++i)
        paths.push_back(std::string("Prefabs/People/Bystander_") + char('A' + i));
    return paths;
}

FigureStyle BystanderTemplates::Style(int index) {
    FigureStyle s;
    switch (index) {
        case 0:  // a tall commuter in a grey suit and a hat
            s.clothes = Rgb(104, 110, 124), s.height = 1.14f, s.girth = 0.9f, s.hat = true,
            s.accent = Rgb(60, 58, 70);
            s.skin = Palette::Skin(1);
            break;
        case 1:  // a short, round walker in an olive coat with a backpack
            s.clothes = Rgb(132, 140, 96), s.height = 0.86f, s.girth = 1.2f, s.backpack = true,
            s.accent = Rgb(150, 100, 70), s.hair = Rgb(200, 200, 205), s.skin = Palette::Skin(0);
            break;
        case 2:  // a student in navy with a mustard scarf
            s.clothes = Rgb(66, 84, 128), s.scarf = true, s.accent = Rgb(226, 170, 60),
            s.skin = Palette::Skin(3), s.hair = Palette::Hair(1);
            break;
        default:  // someone in a plum hoodie and a cap
            s.clothes = Rgb(128, 96, 126), s.height = 0.96f, s.girth = 1.05f, s.hat = true,
            s.accent = Rgb(236, 236, 240), s.skin = Palette::Skin(2);
            break;
    }
    return s;
}

void BystanderTemplates::Build(platform::Object& root, int index) {
    root.tag = "People";
    root.layer = kLayer;
    FigureStyle style = Style(index);
    auto& trigger = root.AddComponent<platform::CapsuleCollider>();
    trigger.SetTrigger(true);
    // One body radius for every build, whatever it looks like: a seat's obstacle keeps walkers 0.6 from
    // its centre, and a walker (0.3) must be able to pass the widest bystander there without a touch.
    trigger.SetRadius(kTriggerRadius);
    trigger.SetHeight(1.4f * style.height);
    trigger.SetCenter({0, 0.7f * style.height, 0});
    root.AddComponent<platform::BlobShadow>().radius = 0.38f * style.girth;
    root.AddComponent<FigureLook>().style = style;
    platform::Object& body = root.scene().CreateObject("Body", &root.transform());
    FigureBuilder::Build(body, style, FigureBuilder::Finish::Solid);
    SetLayerRecursively(root, kLayer);
}

}  // namespace content
