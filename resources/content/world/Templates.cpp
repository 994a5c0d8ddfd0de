/*
 * Ties each template path to the function that fills a root object for it. Pieces and bystanders
 * share one builder per kind and differ by a number bound into a lambda; the others pass their
 * Build function directly.
 */
#include "content/world/Templates.h"

#include <string>

#include "content/world/BystanderTemplates.h"
#include "content/world/CellTemplate.h"
#include "content/world/MenuDecorationTemplate.h"
#include "content/world/PieceTemplate.h"
#include "content/world/PlanterTemplate.h"
#include "content/world/TrainTemplate.h"
#include "pieces/PieceFootprints.h"
#include "platform/scene/TemplateLibrary.h"
#include "stages/StageManager.h"

namespace content {

void RegisterWorldTemplates(platform::TemplateLibrary& library) {
    // Both ends of the variant range are included. The number is captured by value, so each
    // builder keeps its own after the loop moves on.
    for (int v = game::PieceFootprints::kFirstVariant; v <= game::PieceFootprints::kLastVariant; ++v)
        library.Register(std::string(game::StageManager::PIECE_PATH) + "Piece_" + std::to_string(v),
                         [v](platform::Object& root) { PieceTemplate::Build(root, v); });
    library.Register(CellTemplate::kPath, CellTemplate::Build);
    library.Register(TrainTemplate::kPath, TrainTemplate::Build);
    library.Register(PlanterTemplate::kPath, PlanterTemplate::Build);
    library.Register(MenuDecorationTemplate::kPath, MenuDecorationTemplate::Build);
    std::vector<std::string> bystanders = BystanderTemplates::Paths();
    // The index is the only link between a path and its figure: the path at position 2 builds
    // bystander 2, so Paths and Build must keep the same order.
    for (size_t i = 0; i < bystanders.size(); ++i)
        library.Register(bystanders[i], [i](platform::Object& root) {
            BystanderTemplates::Build(root, static_cast<int>(i));
        });
}

}  // namespace content
