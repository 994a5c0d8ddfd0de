#include "content/world/CellTemplate.h"

#include "content/world/Marks.h"
#include "content/world/Shapes.h"
#include "pieces/Drops.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"

namespace content {

using platform::Object;

void CellTemplate::Build(platform::Object& root) {
    root.tag = "Grid";
    root.layer = kLayer;
    // Sizes are local: x across, y along the train (world -z), z up.
    auto& tile =
        root.AddComponent<platform::MeshRenderer>(platform::MeshKind::RoundedBox, Matte({1, 1, 1, 1}));
    tile.size = {kTileWidth, kTileDepth, 0.1f};
    tile.cornerRadius = 0.045f;
    // Taller than the tile, so a sphere cast finds it above the carriage floor whatever the rounding.
    auto& box = root.AddComponent<platform::BoxCollider>();
    box.SetSize({1.5f, 1.9f, 0.3f});
    // A seated bystander blocks the seat; people walk round it through the aisles between the rows.
    auto& obstacle = root.AddComponent<platform::NavObstacle>();
    obstacle.size = {0.9f, 0.9f, 0.9f};
    obstacle.SetEnabled(false);
    root.AddComponent<game::Drops>();
    // A low backrest along the far edge makes the tile read as a seat; it keeps its own colour, so the
    // tile's state colour stays the one thing that changes.
    AddPart(root, "Backrest", platform::MeshKind::RoundedBox, {kTileWidth - 0.16f, 0.18f, 0.16f},
            {0, -(kTileDepth * 0.5f - 0.14f), 0.12f}, Matte(Rgb(214, 224, 232)), {}, 0.06f);
    // The state's shape mark on the front of the seat, in front of whoever sits there; its holder
    // turns back to the world's axes, so the badge lies level.
    Object& marks = AddChild(root, "Marks", {0, kTileDepth * 0.5f - 0.3f, 0.06f}, kLayer);
    marks.transform().SetLocalEulerAngles({90, 0, 0});
    auto& seatMark = root.AddComponent<SeatMark>();
    seatMark.tile = &tile.material;
    seatMark.holder = &marks;
    seatMark.place = {{}, 0.44f};
}

}  // namespace content
